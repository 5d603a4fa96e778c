/*
 * Runs the sign-in as a chain of futures: one fetches the link, its page is opened, and another
 * polls until the user is done. Each attempt takes a number from a shared counter, and a step
 * whose number is no longer current returns without effect. The signed-in user comes from
 * verifying the token in the private store, both at construction and after polling succeeds. The
 * setters signal changes to the card, and finish or cancel clears the attempt's state.
 */
#include "AccountModel.h"

#include "FutureWatch.h"

#include "Platform/Workspace.h"
#include "System/PrivateStore.h"

namespace {

const QString kToken = QStringLiteral("account-token");
const QString kNotSaved = QStringLiteral("The sign-in could not be saved on this Mac, so you are not signed in.");
const QString kNotOpened = QStringLiteral("The sign-in page was not opened: its address is not a secure web address.");

// A text with something besides white space in it.
std::optional<QString> filled(const std::optional<QString> &text)
{
    // "  Ann " gives "Ann"; a text of blanks alone counts as absent.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

AccountModel::AccountModel(QObject *parent)
    : AccountModel(Account::Pacing{}, parent)
{
}

AccountModel::AccountModel(const Account::Pacing &pacing, QObject *parent)
    : QObject(parent)
    , m_pacing(pacing)
    , m_claims(Account::verify(PrivateStore::get(kToken), pacing.now()))
{
    // The face is derived from the claims and the waiting flag, so a change of either announces it
    // too.
    connect(this, &AccountModel::claimsChanged, this, &AccountModel::faceChanged);
    connect(this, &AccountModel::waitingChanged, this, &AccountModel::faceChanged);
}

AccountModel::~AccountModel()
{
    if (m_cancelTask)
        m_cancelTask();
}

QString AccountModel::displayName() const
{
    if (!m_claims)
        return QStringLiteral("Signed in");
    if (const auto name = filled(m_claims->name))
        return *name;
    return filled(m_claims->email).value_or(QStringLiteral("Signed in"));
}

QString AccountModel::avatarLetter() const
{
    const QString name = displayName();
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units; cutting after
    // one would leave half a character.
    const qsizetype length = name.size() > 1 && name.at(0).isHighSurrogate() ? 2 : 1;
    return name.left(length).toUpper();
}

QString AccountModel::emailLine() const
{
    const auto email = m_claims ? filled(m_claims->email) : std::nullopt;
    // When there is no name, displayName is already the e-mail address, and this line stays empty
    // rather than repeat it.
    return email && *email != displayName() ? *email : QString();
}

AccountModel::Face AccountModel::face() const
{
    // Claims come before waiting: a user who is signed in keeps that face even while another
    // sign-in runs.
    if (m_claims)
        return Face::SignedIn;
    return m_waiting ? Face::Waiting : Face::SignedOut;
}

void AccountModel::signIn()
{
    // Raising the number first makes the steps of any earlier attempt stale.
    const quint64 task = ++m_task;
    setMessage(std::nullopt);
    setWaiting(true);
    QFuture<Account::LinkStart> started = Account::start(m_pacing);
    // The captured copy shares its state with the future being watched, so cancelling the copy
    // cancels that one.
    m_cancelTask = [started]() mutable { started.cancel(); };
    FutureWatch::whenFinished(started, this, [this, task](QFuture<Account::LinkStart> f) {
        if (task != m_task)
            return;
        try {
            // Reading the result rethrows a failure of the request, which then becomes the card's
            // message.
            opened(task, f.result());
        } catch (...) {
            finish(task, FutureWatch::failureText(std::current_exception()));
        }
    });
}

void AccountModel::opened(quint64 task, const Account::LinkStart &link)
{
    // Without its page the user cannot finish: nothing to wait for.
    if (!Account::openable(link.url))
        return finish(task, kNotOpened);
    setLink(link);
    openPage(link.url);
    QFuture<bool> polling = Account::wait(link, m_pacing);
    // From here on, cancelling has to stop the polling instead of the finished link request.
    m_cancelTask = [polling]() mutable { polling.cancel(); };
    FutureWatch::whenFinished(polling, this, [this, task](QFuture<bool> f) { waited(task, f); });
}

void AccountModel::waited(quint64 task, QFuture<bool> future)
{
    // A cancelled sign-in is no longer the current one.
    if (task != m_task)
        return;
    bool done = false;
    try {
        done = future.result();
    } catch (...) {
        return finish(task, FutureWatch::failureText(std::current_exception()));
    }
    if (!done)
        return finish(task, QStringLiteral("The sign-in code expired. Try again."));
    // The future only says that polling succeeded; who signed in is read from the stored token. If
    // that does not verify, the claims are empty and the message says the sign-in was not saved.
    setClaims(Account::verify(PrivateStore::get(kToken), m_pacing.now()));
    finish(task, m_claims ? QStringLiteral("Signed in as %1.").arg(displayName()) : kNotSaved);
}

void AccountModel::finish(quint64 task, const std::optional<QString> &message)
{
    if (task != m_task)
        return;
    m_cancelTask = {};
    setMessage(message);
    setWaiting(false);
    setLink(std::nullopt);
}

void AccountModel::openPage(const QString &url)
{
    if (Account::openable(url))
        Workspace::openUrl(url);
    else
        setMessage(kNotOpened);
}

void AccountModel::reopen()
{
    if (m_link)
        openPage(m_link->url);
}

void AccountModel::cancel()
{
    // The number moves on before the future is cancelled, because a cancelled future still reports
    // that it finished; that late call then finds itself stale.
    ++m_task;
    if (m_cancelTask)
        m_cancelTask();
    m_cancelTask = {};
    setMessage(std::nullopt);
    setWaiting(false);
    setLink(std::nullopt);
}

void AccountModel::manage()
{
    const QUrl page = Account::manageURL();
    if (page.isValid())
        Workspace::openUrl(page.toString());
}

void AccountModel::signOut()
{
    // The token is removed as well as the claims, or the next start would restore the user from
    // it.
    PrivateStore::set(kToken, std::nullopt);
    setClaims(std::nullopt);
    setMessage(QStringLiteral("Signed out."));
}

void AccountModel::setClaims(const std::optional<Account::Claims> &claims)
{
    if (claims == m_claims)
        return;
    m_claims = claims;
    emit claimsChanged();
}

void AccountModel::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged();
}

void AccountModel::setLink(const std::optional<Account::LinkStart> &link)
{
    // Links are not compared: setting one always signals, and only clearing an absent link is
    // silent.
    if (!link && !m_link)
        return;
    m_link = link;
    emit linkChanged();
}

void AccountModel::setMessage(const std::optional<QString> &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}
