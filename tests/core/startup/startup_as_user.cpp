// Runs the start-up compaction on a folder as an ordinary user, for whom file permissions hold:
// started as root it first becomes nobody. Prints "started" or the start-up message.
// Exit status: 0 started, 1 refused, 2 wrong use, 77 could not become an ordinary user.
#include "core/startup/startup.h"

#include <cstdio>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{

constexpr uid_t kNobody = 65534;

bool becomeOrdinaryUser()
{
    if (::geteuid() != 0)
        return true;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return false;
    // Changing user makes the process undumpable, which the leak checker of the sanitizer
    // build cannot work with.
    ::prctl(PR_SET_DUMPABLE, 1);
    return ::getuid() == kNobody;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_as_user <folder>\n");
        return 2;
    }
    if (!becomeOrdinaryUser())
        return 77;
    try {
        examora::OpenedStore opened = examora::compactAndOpen(QString::fromLocal8Bit(argv[1]));
        std::fputs("started", stdout);
        return 0;
    } catch (const examora::Error& e) {
        std::fputs(examora::startupMessage(e).toUtf8().constData(), stdout);
        return 1;
    }
}
