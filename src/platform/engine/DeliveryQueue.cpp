// DeliveryQueue — one lock around a vector.
#include "platform/engine/DeliveryQueue.h"

namespace engine {

void DeliveryQueue::post(Delivery delivery) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(delivery));
}

std::vector<Delivery> DeliveryQueue::takeAll() {
    std::vector<Delivery> taken;
    std::lock_guard lock(mutex_);
    taken.swap(waiting_);
    return taken;
}

}  // namespace engine
