#pragma once

#include "Updates/Account.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The account card's model: the signed-in user restored from the stored
// statement, and the sign-in under way. Lives on the main thread; the sign-in's
// steps land there, and each checks that it still belongs to the current one, so
// a cancelled sign-in never writes over a newer one.
class AccountModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY claimsChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY claimsChanged)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY claimsChanged)
    Q_PROPERTY(QString emailLine READ emailLine NOTIFY claimsChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY linkChanged)
    Q_PROPERTY(QString userCode READ userCode NOTIFY linkChanged)
    Q_PROPERTY(QVariant message READ messageValue NOTIFY messageChanged)
    Q_PROPERTY(Face face READ face NOTIFY faceChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the account model.")

public:
    enum class Face { SignedOut, Waiting, SignedIn };
    Q_ENUM(Face)

    explicit AccountModel(QObject *parent = nullptr);
    // Restores the signed-in user at the pacing's clock.
    explicit AccountModel(const Account::Pacing &pacing, QObject *parent = nullptr);
    // Ends the sign-in under way.
    ~AccountModel() override;

    const std::optional<Account::Claims> &claims() const { return m_claims; }
    bool signedIn() const { return m_claims.has_value(); }
    // The name when it has one, else the e-mail address when not empty, else
    // "Signed in".
    QString displayName() const;
    // displayName's first character in upper case.
    QString avatarLetter() const;
    // The e-mail address when there is one that differs from displayName.
    QString emailLine() const;
    Q_SIGNAL void claimsChanged();

    bool waiting() const { return m_waiting; }
    Q_SIGNAL void waitingChanged();

    const std::optional<Account::LinkStart> &link() const { return m_link; }
    bool hasLink() const { return m_link.has_value(); }
    QString userCode() const { return m_link ? m_link->userCode : QString(); }
    Q_SIGNAL void linkChanged();

    const std::optional<QString> &message() const { return m_message; }
    QVariant messageValue() const { return m_message ? QVariant(*m_message) : QVariant(); }
    Q_SIGNAL void messageChanged();

    Face face() const;
    Q_SIGNAL void faceChanged();

    // Starts a sign-in: asks the server, opens its page, waits for the user.
    Q_INVOKABLE void signIn();
    // Opens the page of the sign-in under way again.
    Q_INVOKABLE void reopen();
    // Ends the sign-in under way at once, with no message.
    Q_INVOKABLE void cancel();
    // Opens the account page on the maker's website.
    Q_INVOKABLE void manage();
    // Forgets the stored statement; nothing is sent.
    Q_INVOKABLE void signOut();

private:
    void opened(quint64 task, const Account::LinkStart &link);
    void waited(quint64 task, QFuture<bool> future);
    void finish(quint64 task, const std::optional<QString> &message);
    // Opens a sign-in page only at an address the browser may be sent to.
    void openPage(const QString &url);

    void setClaims(const std::optional<Account::Claims> &claims);
    void setWaiting(bool waiting);
    void setLink(const std::optional<Account::LinkStart> &link);
    void setMessage(const std::optional<QString> &message);

    Account::Pacing m_pacing;
    std::optional<Account::Claims> m_claims;
    std::optional<Account::LinkStart> m_link;
    bool m_waiting = false;
    std::optional<QString> m_message;
    // The current sign-in; a step of an older one changes nothing.
    quint64 m_task = 0;
    std::function<void()> m_cancelTask;
};
