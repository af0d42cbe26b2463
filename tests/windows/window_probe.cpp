// Asks Windows, from outside the program as the taskbar and a screen reader do, about the
// program's shown window, and prints one line for each answer:
//   Style=tool caption close        (what the frame has: tool window, minimise, maximise, ...)
//   Frame=LEFT,TOP,RIGHT,BOTTOM     WorkArea=LEFT,TOP,RIGHT,BOTTOM    Client=WIDTH,HEIGHT
//   Foreground=yes|no               Focus=yes|no  (whether the keys go to it: it is Windows'
//                                                  foreground window, the focus within it)
//   Name=ORVEL TEST                 FullDescription=... (UI Automation, UTF-8)
// The client side of UI Automation is taken from uiautomationcore.dll at run time, since
// MinGW-w64's headers do not declare it.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

using Node = void *;
using NodeFromHandle = HRESULT(WINAPI *)(HWND, Node *);
using GetPropertyValue = HRESULT(WINAPI *)(Node, int, VARIANT *);
using NodeRelease = BOOL(WINAPI *)(Node);

constexpr int namePropertyId = 30005;
constexpr int fullDescriptionPropertyId = 30159;

HWND shownWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t caption[64] = {};
            GetWindowTextW(window, caption, 64);
            if (!IsWindowVisible(window) || std::wstring(caption) != L"ORVEL TEST")
                return TRUE;
            *reinterpret_cast<HWND *>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

int main()
{
    // In the monitor's own pixels, as the program sees them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    const auto fromHandle = core ? reinterpret_cast<NodeFromHandle>(reinterpret_cast<void *>(
                                       GetProcAddress(core, "UiaNodeFromHandle")))
                                 : nullptr;
    const auto getProperty = core ? reinterpret_cast<GetPropertyValue>(reinterpret_cast<void *>(
                                        GetProcAddress(core, "UiaGetPropertyValue")))
                                  : nullptr;
    const auto release = core ? reinterpret_cast<NodeRelease>(reinterpret_cast<void *>(
                                    GetProcAddress(core, "UiaNodeRelease")))
                              : nullptr;
    if (!fromHandle || !getProperty || !release) {
        std::fputs("no UI Automation client in uiautomationcore.dll\n", stderr);
        return 1;
    }
    HWND window = shownWindow();
    if (!window) {
        std::fputs("no shown window \"ORVEL TEST\"\n", stderr);
        return 1;
    }
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    std::printf("Style=%s%s%s%s%s%s\n", extended & WS_EX_TOOLWINDOW ? "tool " : "",
                extended & WS_EX_APPWINDOW ? "taskbar " : "",
                (style & WS_CAPTION) == WS_CAPTION ? "caption " : "",
                style & WS_SYSMENU ? "close " : "", style & WS_MINIMIZEBOX ? "minimise " : "",
                style & WS_MAXIMIZEBOX ? "maximise " : "");
    std::printf("Resizable=%s\n", style & WS_THICKFRAME ? "yes" : "no");
    RECT frame{};
    RECT work{};
    GetWindowRect(window, &frame);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::printf("Frame=%ld,%ld,%ld,%ld\nWorkArea=%ld,%ld,%ld,%ld\n", frame.left, frame.top,
                frame.right, frame.bottom, work.left, work.top, work.right, work.bottom);
    RECT client{};
    GetClientRect(window, &client);
    std::printf("Client=%ld,%ld\n", client.right, client.bottom);
    const HWND foreground = GetForegroundWindow();
    GUITHREADINFO input{};
    input.cbSize = sizeof input;
    const bool focused = foreground == window &&
                         GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &input) &&
                         input.hwndFocus &&
                         (input.hwndFocus == window || IsChild(window, input.hwndFocus));
    std::printf("Foreground=%s\nFocus=%s\n", foreground == window ? "yes" : "no",
                focused ? "yes" : "no");
    Node node = nullptr;
    if (FAILED(fromHandle(window, &node)) || !node) {
        std::fputs("no UI Automation node for the shown window\n", stderr);
        return 1;
    }
    for (const auto &[name, id] : {std::pair{"Name", namePropertyId},
                                   std::pair{"FullDescription", fullDescriptionPropertyId}}) {
        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(getProperty(node, id, &value)) && value.vt == VT_BSTR)
            std::printf("%s=%s\n", name, utf8(value.bstrVal).c_str());
        else
            std::printf("%s: none (type %d)\n", name, value.vt);
        VariantClear(&value);
    }
    release(node);
    return 0;
}
