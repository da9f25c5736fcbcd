#pragma once

#include "qruvmodalresponder.h"

// Internal to this library: where a modal entry point gets its answer from.
namespace qruvext::detail {

enum class Route
{
    ShowDialog,  // no responder and a user to ask: show the real dialog
    Answered,    // the responder's answer is in `answer`
    Cancelled,   // unexpected, or nobody to ask: answer as cancelled
};

// Decides the route for `call`; with Route::Answered `answer` holds the
// responder's answer.
Route routeModal(const ModalCall& call, std::optional<ModalResponder::Answer>& answer);

}  // namespace qruvext::detail
