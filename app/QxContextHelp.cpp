#include "app/QxContextHelp.h"

#include "app/QxLocalHelp.h"

std::string contextHelpAddress(std::string_view pageAddress, std::uint32_t helpId) {
    if (helpId < commandHelpBase || helpId >= helpIdLimit)
        return {};
    std::string address = openableHelpAddress(pageAddress);
    if (address.empty())
        return {};
    // A local page is one file: it opens as it is.
    if (address.starts_with("file:///"))
        return address;
    if (helpId >= resourceHelpBase)
        return address + "?resource=" + std::to_string(helpId - resourceHelpBase);
    return address + "?command=" + std::to_string(helpId - commandHelpBase);
}
