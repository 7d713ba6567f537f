/*
 * Registers window classes with the system itself, checking that a repeated registration succeeds
 * and that an entry lacking a name or a procedure is refused.
 */
#include <gtest/gtest.h>

#include "base/handles_win.h"
#include "base/window_class_win.h"

namespace nimbril {
namespace {

constexpr wchar_t kTestClass[] = L"NimbrilWindowClassTest";

LRESULT CALLBACK TestProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

TEST(RegisterWindowClass, ASecondRegistrationOfTheSameClassIsFine) {
  ASSERT_TRUE(RegisterWindowClass({kTestClass, &TestProc, CS_DBLCLKS, /*arrow_cursor=*/true}));
  EXPECT_TRUE(RegisterWindowClass({kTestClass, &TestProc, CS_DBLCLKS, true}));
  // A message-only window never appears on screen, yet it is enough to read the class style and
  // cursor back through GetClassLongPtrW, which needs a window and not a class name.
  UniqueWindow window(CreateWindowExW(0, kTestClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(window);
  EXPECT_EQ(GetClassLongPtrW(window.get(), GCL_STYLE) & CS_DBLCLKS, static_cast<ULONG_PTR>(CS_DBLCLKS));
  EXPECT_NE(GetClassLongPtrW(window.get(), GCLP_HCURSOR), 0);
}

TEST(RegisterWindowClass, IncompleteClassesAreRefused) {
  EXPECT_FALSE(RegisterWindowClass({nullptr, &TestProc}));
  EXPECT_FALSE(RegisterWindowClass({L"", &TestProc}));
  EXPECT_FALSE(RegisterWindowClass({L"NimbrilNoProcedure", nullptr}));
}

}  // namespace
}  // namespace nimbril
