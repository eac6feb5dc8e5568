/*
 * Records that the game wants to end, logging only the first request.
 */
#include "engine/app/quit.h"

namespace eng {

void QuitRequest::request() {
    if (!requested_) logInfo("quit requested");
    requested_ = true;
}

void quitApplication() { World::current().service<QuitRequest>().request(); }

}  // namespace eng
