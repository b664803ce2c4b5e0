// Every test program keeps its settings in a fresh folder of its own: made in the temporary
// folder (TMPDIR, else /tmp) before main() and so before any application object, named in
// XDG_CONFIG_HOME, and removed when the program ends. Test programs that run at the same time,
// in one build, in the normal and the sanitizer build or in several checkouts, never share
// settings, nothing is left from an earlier run, and the folder's name does not grow with the
// checkout's path.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

struct FreshConfigFolder {
    std::string path;

    FreshConfigFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/examora-test-XXXXXX";
        if (!mkdtemp(name.data())) {
            std::perror(("cannot make a settings folder " + name).c_str());
            std::abort();
        }
        path = name;
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    }

    ~FreshConfigFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const FreshConfigFolder folder;

} // namespace
