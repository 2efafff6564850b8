// Event handlers on windows and on the application, and the event queue.
#include <algorithm>

#include "WsInternal.h"

namespace ws {

namespace {
std::vector<Handler *> gHandlers;  // installed and still listening

bool listening(Handler *h) { return std::find(gHandlers.begin(), gHandlers.end(), h) != gHandlers.end(); }
}  // namespace

HandlerProc *newHandlerProc(HandlerFn fn) { return fn ? new HandlerProc{fn} : nullptr; }

void disposeHandlerProc(HandlerProc *proc) { delete proc; }

Handler *installHandler(WsWindow *window, HandlerProc *proc, const EventType *types, int count, void *userData) {
  if (!proc) return nullptr;
  Handler *h = new Handler{window, proc, {}, userData};
  for (int i = 0; i < count; i++) h->kinds.push_back(types[i].kind);
  gHandlers.push_back(h);
  return h;
}

void removeHandler(Handler *handler) {
  gHandlers.erase(std::remove(gHandlers.begin(), gHandlers.end(), handler), gHandlers.end());
  delete handler;
}

void forgetWindowHandlers(WsWindow *window) {
  // The handler objects stay with whoever installed them (they remove them
  // later); they only stop listening.
  gHandlers.erase(std::remove_if(gHandlers.begin(), gHandlers.end(), [&](Handler *h) { return h->target == window; }),
                  gHandlers.end());
}

bool receiveNextEvent(WsEvent **event) {
  if (!videoAvailable()) return false;
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refitPicture(e.window.windowID);
  WsEvent *out = new WsEvent;
  translateEvent(e, out);
  *event = out;
  return true;
}

void dispatchEvent(WsEvent *event) {
  // Handlers may be removed or installed while one runs (a callback that
  // switches modes), so walk a copy and skip any that stopped listening.
  const std::vector<Handler *> snapshot = gHandlers;
  auto offerTo = [&](WsWindow *target) {
    for (Handler *h : snapshot) {
      if (h->target != target || !listening(h)) continue;
      if (std::find(h->kinds.begin(), h->kinds.end(), event->kind) == h->kinds.end()) continue;
      if (h->proc->fn(nullptr, event, h->userData) == kHandled) return true;
    }
    return false;
  };
  // The window's own handlers first; what they leave goes on to the
  // application's. The standard handling of everything else is SDL's own.
  if (event->window && offerTo(event->window)) return;
  offerTo(nullptr);
}

void releaseEvent(WsEvent *event) { delete event; }

}  // namespace ws
