/*
 * Reads and rewrites JSON state files so that a reader sees either the old content or the new one,
 * not a half-written mix. An update creates the folders, takes the lock, reloads the state, lets
 * the callback edit it and renames a finished temporary file into place. Reading takes no lock.
 */
#include "StateFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string dir(const std::string &root)
{
    return root + "/var/macsim";
}

// Holds an exclusive lock on a file while it lives.
class Lock
{
public:
    explicit Lock(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~Lock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    int m_fd;
};

// Writes a temporary file beside `path` and renames it over `path`.
bool saveAtomically(const std::string &path, const std::string &bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file with mode 0600, which would keep other users from reading the
    // state.
    bool ok = ::fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // close stands before the && so that the descriptor is closed even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

} // namespace

namespace StateFile {

nlohmann::json load(const std::string &root, const std::string &name)
{
    std::ifstream in(dir(root) + "/" + name + ".json", std::ios::binary);
    if (!in)
        return nlohmann::json::object();
    // With exceptions off, bad JSON gives a discarded value, which is no object and so ends as an
    // empty state.
    nlohmann::json state = nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
    return state.is_object() ? state : nlohmann::json::object();
}

bool update(const std::string &root, const std::string &name, const std::function<void(nlohmann::json &)> &change)
{
    ::mkdir((root + "/var").c_str(), 0755);
    ::mkdir(dir(root).c_str(), 0755);
    // The lock has its own file because each save puts a new file in place of the JSON one. The
    // callback must not update the same name again: the second flock would wait for the first
    // forever.
    const Lock lock(dir(root) + "/" + name + ".lock");
    nlohmann::json state = load(root, name);
    change(state);
    return saveAtomically(dir(root) + "/" + name + ".json",
                          state.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

} // namespace StateFile
