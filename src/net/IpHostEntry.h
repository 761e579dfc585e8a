// IpHostEntry — what a name lookup knows about one host: the name it
// answered for and its addresses in text form, in the order the lookup gave
// them.
#pragma once

#include <string>
#include <vector>

namespace Base {

struct IpHostEntry {
    std::string hostName;
    std::vector<std::string> addressList;
};

}  // namespace Base
