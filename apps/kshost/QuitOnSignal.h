// QuitOnSignal — ends the run when the process is asked to stop (SIGINT,
// SIGTERM): the frame running then finishes and the client ends in its
// order, as at the last frame.  While one lives the two signals are caught;
// the handlers before it come back with the last one.
#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace kshost {

class QuitOnSignal : public engine::Component {
public:
    QuitOnSignal();
    ~QuitOnSignal() override;
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<QuitOnSignal>(); }

protected:
    void update() override;
};

}  // namespace kshost
