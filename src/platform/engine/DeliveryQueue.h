// DeliveryQueue — call-by-name deliveries waiting for the main thread.  Any
// thread may post; the engine takes them all once per frame, in posting
// order.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct Delivery {
    std::string object;    // name of the receiving scene object
    std::string method;    // name a component answers to
    std::string argument;
};

class DeliveryQueue {
public:
    void post(Delivery delivery);
    std::vector<Delivery> takeAll();

private:
    std::mutex mutex_;
    std::vector<Delivery> waiting_;
};

}  // namespace engine
