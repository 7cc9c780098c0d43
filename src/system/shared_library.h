// A library opened at run time, its functions looked up once into a table,
// for the libraries a run needs only sometimes (the window's, the report's).
// Header only, so that a folder which opens one needs no platform library.
#pragma once

#include <dlfcn.h>

#include <string>

namespace drawdown {

// False, with the function's name as the reason, when the library lacks it.
template <typename Pointer>
bool FindFunction(void* library, const char* name, Pointer& pointer, std::string& reason) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  if (pointer == nullptr) reason = std::string("no function ") + name;
  return pointer != nullptr;
}

// Fills every pointer of the table, or gives false with the reason.
template <typename Functions>
using FindAllFunctions = bool (*)(void* library, Functions& functions, std::string& reason);

// The table of the library `fileName`, or nullptr with `reason` (the loader's
// text, or "<file>: no function <name>"). RTLD_NOW, so that a library with an
// unresolvable symbol fails here, not later in a call. A library that loads
// stays open for the rest of the process: the libraries opened this way keep
// threads, handlers and caches that must not lose their code. The outcome for
// the last name asked is kept, so a run that asks again pays nothing.
template <typename Functions>
struct LoadedLibrary {
  std::string fileName;
  bool loaded = false;
  std::string reason;  // why not, when not loaded
  Functions functions;
};

template <typename Functions>
LoadedLibrary<Functions> OpenLibrary(const std::string& fileName,
                                     FindAllFunctions<Functions> findAll) {
  LoadedLibrary<Functions> outcome;
  outcome.fileName = fileName;
  void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    outcome.reason = error != nullptr ? error : fileName + ": cannot be opened";
    return outcome;
  }
  if (!findAll(library, outcome.functions, outcome.reason)) {
    outcome.reason = fileName + ": " + outcome.reason;
    dlclose(library);
    return outcome;
  }
  outcome.loaded = true;
  return outcome;
}

template <typename Functions>
const Functions* LoadLibraryOnce(const std::string& fileName, FindAllFunctions<Functions> findAll,
                                 std::string& reason) {
  static LoadedLibrary<Functions> last;
  if (last.fileName != fileName) last = OpenLibrary(fileName, findAll);
  reason = last.reason;
  return last.loaded ? &last.functions : nullptr;
}

}  // namespace drawdown
