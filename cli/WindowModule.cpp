#include "cli/WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

const char* const kWindowModuleName = PARVOLIN_WINDOW_MODULE;
const char* const kWindowModuleEntry = "parvolin_run_window";

namespace {

// Only the last separator goes: "/a/b/" and "/a/b" are one folder.
std::string withoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void say(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
}

const char* const kWithoutWindow = "Sem a janela, os comandos funcionam: parvolin --help\n";

} // namespace

std::vector<std::string> WindowModuleFolders(const std::string& programFolder)
{
    std::vector<std::string> candidates;
    if (!programFolder.empty()) {
        candidates.push_back(programFolder);
        candidates.push_back(programFolder + "/" PARVOLIN_MODULE_DIR_FROM_BIN);
    }
    candidates.push_back(PARVOLIN_INSTALL_MODULE_DIR);
    std::vector<std::string> unique;
    for (const std::string& c : candidates) {
        const std::string clean = withoutTrailingSlash(c);
        if (std::find(unique.begin(), unique.end(), clean) == unique.end())
            unique.push_back(clean);
    }
    return unique;
}

std::string RunningProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    const std::string file(path, static_cast<size_t>(n));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, std::max<size_t>(slash, 1));
}

int RunWindowModule(const std::vector<std::string>& folders, int argc, char** argv)
{
    std::string file;
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + kWindowModuleName;
        if (access(candidate.c_str(), F_OK) == 0) {
            file = candidate;
            break;
        }
    }
    if (file.empty()) {
        std::string message = std::string("A janela do Parvolin (") + kWindowModuleName
                              + ") não foi encontrada. Pastas procuradas:\n";
        for (const std::string& folder : folders)
            message += "  " + folder + "\n";
        say(message + kWithoutWindow);
        return 1;
    }
    // The first one found is the one: a damaged module is said, not
    // passed over for another installation's.
    void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        say("A janela do Parvolin (" + file + ") não pôde ser carregada: " + (reason ? reason : "motivo desconhecido")
            + "\n" + kWithoutWindow);
        return 1;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, kWindowModuleEntry));
    if (!entry) {
        say("O arquivo " + file + " não é a janela do Parvolin: não tem a função " + kWindowModuleEntry + ".\n"
            + kWithoutWindow);
        return 1;
    }
    // Never closed: the window's Qt objects live until the process ends.
    return entry(argc, argv);
}
