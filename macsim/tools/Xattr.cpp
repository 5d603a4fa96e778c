// xattr: extended attributes of the simulated Mac's files, kept in
// var/macsim/xattr.json by path; -r walks the folder's tree without following links. Enough of the tool for writing, printing, listing
// and deleting (recursively with -r) attributes such as com.apple.quarantine.
#include "MacSim.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace MacSim;

namespace {

// Parses the options, then carries out one of four actions on each file inside a single state
// update. All attributes sit under this key as a map from absolute path to that file's names and
// values, so the real files are checked for existence but never changed. run works on copies of
// the nested objects and must put them back, first the file's into the map, then the map into the
// state.
const QString kFiles = QStringLiteral("files");

int usage()
{
    err(QStringLiteral("usage: xattr [-l] [-r] [-s] [-v] [-x] file [file ...]\n"
                       "       xattr -p [-l] [-r] [-s] [-v] [-x] attr_name file [file ...]\n"
                       "       xattr -w [-r] [-s] [-x] attr_name attr_value file [file ...]\n"
                       "       xattr -d [-r] [-s] attr_name file [file ...]\n"));
    return 2;
}

int run(Context &ctx)
{
    QChar mode = QLatin1Char('l');
    bool recursive = false;
    QStringList rest;
    for (const QString &a : ctx.args) {
        // Options end at the first operand, so in `-w name -5 file` the -5 is a value. A lone dash
        // is an operand too. Letters may be joined, as in `-rd`, and the last of w, d and p wins;
        // l, s and v are accepted without changing anything.
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1 && rest.isEmpty()) {
            for (const QChar c : a.mid(1)) {
                if (c == QLatin1Char('r'))
                    recursive = true;
                else if (c == QLatin1Char('w') || c == QLatin1Char('d') || c == QLatin1Char('p'))
                    mode = c;
                else if (c != QLatin1Char('l') && c != QLatin1Char('s') && c != QLatin1Char('v'))
                    return usage();
            }
        } else {
            rest << a;
        }
    }
    // The number of operands before the files: name and value for writing, none for listing, a
    // name otherwise. At least one file must follow, so `-w name value` with 2 operands gets the
    // usage text.
    const int named = mode == QLatin1Char('w') ? 2 : mode == QLatin1Char('l') ? 0 : 1;
    if (rest.size() <= named)
        return usage();
    const QString attr = named > 0 ? rest[0] : QString();
    const QString value = named > 1 ? rest[1] : QString();
    const QStringList files = rest.mid(named);

    // One bad file doesn't stop the rest: it sets this to 1 and the loop goes on, so changes to
    // the other files are still stored.
    int status = 0;
    updateState(ctx.root, QStringLiteral("xattr"), [&](QJsonObject &state) {
        QJsonObject all = state.value(kFiles).toObject();
        for (const QString &given : files) {
            const QString path = QFileInfo(hostPath(ctx, given)).absoluteFilePath();
            // exists follows links and is false for a link whose target is gone, so the second
            // test lets such a link carry attributes of its own.
            if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
                err(QStringLiteral("xattr: No such file: %1\n").arg(given));
                status = 1;
                continue;
            }
            QStringList targets{path};
            // The named folder stays the first target and its contents are added after it. A link
            // to a folder is handled as the link alone, even with -r.
            if (recursive && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
                QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                while (it.hasNext())
                    targets << it.next();
            }
            for (const QString &t : targets) {
                QJsonObject attrs = all.value(t).toObject();
                if (mode == QLatin1Char('w')) {
                    attrs.insert(attr, value);
                } else if (mode == QLatin1Char('d')) {
                    // With -r, files lacking the attribute are expected and pass silently.
                    // Printing has no such exception: each target without it is reported and makes
                    // the status 1.
                    if (!attrs.contains(attr) && !recursive) {
                        err(QStringLiteral("xattr: %1: No such xattr: %2\n").arg(given, attr));
                        status = 1;
                    }
                    attrs.remove(attr);
                } else if (mode == QLatin1Char('p')) {
                    if (!attrs.contains(attr)) {
                        err(QStringLiteral("xattr: %1: No such xattr: %2\n").arg(given, attr));
                        status = 1;
                    } else {
                        out(attrs.value(attr).toString() + QLatin1Char('\n'));
                    }
                } else {
                    for (auto it = attrs.begin(); it != attrs.end(); ++it)
                        out(it.key() + QLatin1Char('\n'));
                }
                // Dropping a file with no attributes left keeps the map to files that have some.
                // It also stops a mere listing or failed read from adding empty entries.
                if (attrs.isEmpty())
                    all.remove(t);
                else
                    all.insert(t, attrs);
            }
        }
        state.insert(kFiles, all);
    });
    return status;
}

} // namespace

MACSIM_TOOL(QStringLiteral("xattr"), {QStringLiteral("/usr/bin/xattr")}, run, {});
