#pragma once
// Window messages: WM_USER+N with wParam and lParam, delivered to a control on the GUI thread.
#include <cstdint>

#include "platform/vcl/Types.h"

class QMimeData;

using HWND = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t WM_DROPFILES = 0x0233;
// A command reflected to the control it came from: the notification code in wParam's high word.
constexpr std::uint32_t CN_COMMAND = 0xBD11;

struct TMessage {
    std::uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// What a WM_DROPFILES message's wParam points to: the data dropped on a form that accepts files and
// the drop point in the form's client coordinates, valid while the message is handled.
struct TDropFiles {
    const QMimeData* Data = nullptr;
    TPoint Point;
};

// Queues the message for the window's GUI thread; false when the window no longer exists.
// Safe from any thread.
bool PostMessage(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
// Runs the window's handler and answers its result. From a worker thread the call blocks until the
// GUI thread has run it; 0 when the window no longer exists.
LRESULT SendMessage(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
