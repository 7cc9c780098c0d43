// toml++, header-only, as the scenario reader uses it: without its
// assertions (below). Every file includes it by this header, never by its
// own, so that all see the same inline definitions.
#pragma once

// toml++ 3.3 asserts preconditions of its parser's steps that malformed
// files break: a table header such as `[[[1]]]` enters its key parser on a
// `[`, an array such as `[1, }` its value parser on a `}`. The step then
// fails on that character as on any other fault, as it does in builds
// without assertions; so that such a file gets error 220 in every build, not
// an abort, the library's assertions are off here too.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the library's hook is a macro
#define TOML_ASSERT(expr) static_assert(true)

#include <toml++/toml.h>
