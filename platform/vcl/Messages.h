#pragma once
// Window messages: WM_USER+N with wParam and lParam, delivered to a control on the GUI thread.
#include <cstdint>

using HWND = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr std::uint32_t WM_USER = 0x0400;

struct TMessage {
  std::uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Queues the message for the window's GUI thread; false when the window no longer exists.
// Safe from any thread.
bool PostMessage(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
// Runs the window's handler and answers its result. From a worker thread the call blocks until the
// GUI thread has run it; 0 when the window no longer exists.
LRESULT SendMessage(HWND wnd, std::uint32_t msg, WPARAM wParam, LPARAM lParam);
