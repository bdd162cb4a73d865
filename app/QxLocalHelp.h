#pragma once
// The program's own help on this machine: the README and the docs folder,
// installed under <prefix>/share/doc/kalvenmodeller, or, for a program run
// from its build tree, the source tree's copies found above the executable.
// A help command whose address a build did not set opens these pages.

#include <string>
#include <string_view>

// The file URL ("file:///…") of a help file given relative to the help
// folder ("README.md", "docs/architecture.md"); empty when no help folder
// holds it.
std::string localHelpPageAddress(std::string_view relativePath);

// The configured address when it is usable (helpPageAddress), otherwise the
// local page.
std::string helpAddressOrLocal(std::string_view configured, std::string_view localRelativePath);

// The address when a help command may open it: an http or https address
// (helpPageAddress) or the file URL of a page in a help folder; empty
// otherwise (the item is disabled).
std::string openableHelpAddress(std::string_view address);
