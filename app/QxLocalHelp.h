#pragma once
// The program's own help on this machine: one Japanese page, installed as
// <prefix>/share/doc/kalvenmodeller/help/index.html, or, for a program run
// from its build tree, the source tree's app/help/index.html found above the
// executable. A help command whose address a build did not set opens it.

#include <string>
#include <string_view>

// The file URL ("file:///…") of the help page, with "#anchor" when `anchor`
// is not empty; empty when no help page is found.
std::string localHelpPageAddress(std::string_view anchor = {});

// The configured address when it is usable (helpPageAddress), otherwise the
// local page at `localAnchor`.
std::string helpAddressOrLocal(std::string_view configured, std::string_view localAnchor = {});

// The address when a help command may open it: an http or https address
// (helpPageAddress) or the file URL of the help page, optionally with an
// anchor of letters, digits and '-'; empty otherwise (the item is disabled).
std::string openableHelpAddress(std::string_view address);

// Whether the address is the local help page (at any anchor).
bool isLocalHelpAddress(std::string_view address);

// The local page's address at another anchor (empty: none).
std::string withHelpAnchor(std::string_view localAddress, std::string_view anchor);
