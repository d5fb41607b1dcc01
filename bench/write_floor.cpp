// The writing floor of an export: the files of a folder the export wrote,
// written again into a fresh folder with bare system calls and made durable
// with one syncfs, the least any writer of those bytes must do. Every file
// is read into memory first; only the making of the folders, the writing and
// the sync are timed, and the seconds are printed on standard output.
//
// usage: write_floor [--threads K] REFERENCE_FOLDER NEW_FOLDER
//
// With K threads the files are shared among them (as an export on K cores
// shares its pages); the one syncfs comes after all of them. Before the
// timing the file system is synced once, untimed, so that what others left
// dirty is not counted.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct File {
    std::string path;  // relative to the folder
    std::string bytes;
};

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "write_floor: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

std::string readWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        fail("cannot read " + path);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
        if (n <= 0)
            fail("cannot read " + path);
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

// Every file under the folder, and every folder below it (parents first).
void collect(const std::string& root, const std::string& relative, std::vector<File>& files,
             std::vector<std::string>& folders)
{
    const std::string here = relative.empty() ? root : root + "/" + relative;
    DIR* dir = ::opendir(here.c_str());
    if (!dir)
        fail("cannot list " + here);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        struct stat st {};
        if (::lstat((root + "/" + path).c_str(), &st) != 0)
            fail("cannot examine " + path);
        if (S_ISDIR(st.st_mode)) {
            folders.push_back(path);
            collect(root, path, files, folders);
        } else if (S_ISREG(st.st_mode)) {
            files.push_back({path, readWhole(root + "/" + path)});
        }
    }
    ::closedir(dir);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("cannot create " + path);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            fail("cannot write " + path);
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        fail("cannot write " + path);
}

void syncFileSystemOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0)
        fail("cannot sync the file system of " + path);
    ::close(fd);
}

std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    int threads = 1;
    int arg = 1;
    if (argc == 5 && std::strcmp(argv[1], "--threads") == 0) {
        threads = std::atoi(argv[2]);
        arg = 3;
    }
    if (argc - arg != 2 || threads < 1) {
        std::fprintf(stderr, "usage: write_floor [--threads K] REFERENCE_FOLDER NEW_FOLDER\n");
        return 2;
    }
    const std::string reference = argv[arg];
    const std::string out = argv[arg + 1];
    std::vector<File> files;
    std::vector<std::string> folders;
    collect(reference, "", files, folders);
    syncFileSystemOf(parentOf(out));

    const auto start = std::chrono::steady_clock::now();
    if (::mkdir(out.c_str(), 0755) != 0)
        fail("cannot make " + out);
    for (const std::string& folder : folders) {
        if (::mkdir((out + "/" + folder).c_str(), 0755) != 0)
            fail("cannot make " + folder);
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++)
            writeFile(out + "/" + files[i].path, files[i].bytes);
    };
    std::vector<std::thread> others;
    for (int t = 1; t < threads; ++t)
        others.emplace_back(work);
    work();
    for (std::thread& t : others)
        t.join();
    syncFileSystemOf(out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%.6f\n", seconds);
    return 0;
}
