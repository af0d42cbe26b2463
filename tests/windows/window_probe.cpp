// Asks Windows, from outside the program as the taskbar and a screen reader do, about the
// program's shown window, and prints one line for each answer:
//   Style=tool caption close        (what the frame has: tool window, minimise, maximise, ...)
//   Frame=LEFT,TOP,RIGHT,BOTTOM     WorkArea=LEFT,TOP,RIGHT,BOTTOM    Client=WIDTH,HEIGHT
//   Foreground=yes|no               Focus=yes|no  (whether the keys go to it: it is Windows'
//                                                  foreground window, the focus within it)
//   Name=ORVEL TEST                 FullDescription=... (UI Automation, UTF-8)
// The client side of UI Automation is taken from uiautomationcore.dll at run time, since
// MinGW-w64's headers do not declare it.
// Status 0 with every answer; 2 when the window takes no messages (the program is frozen); 3
// when UI Automation gave no answer in time while the window takes its messages, with the step
// it hung in on standard error; 1 for anything else.
#include <windows.h>

#include <oleauto.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

using Node = void *;
using NodeFromHandle = HRESULT(WINAPI *)(HWND, Node *);
using GetPropertyValue = HRESULT(WINAPI *)(Node, int, VARIANT *);
using NodeRelease = BOOL(WINAPI *)(Node);

constexpr int namePropertyId = 30005;
constexpr int fullDescriptionPropertyId = 30159;
// Windows calls a window hung after 5 s without taking a message; a screen reader's request,
// which goes through the program's UI thread and COM, is given four times that.
constexpr DWORD hungAfterMs = 5000;
constexpr DWORD automationWaitMs = 20000;

struct Automation
{
    NodeFromHandle fromHandle;
    GetPropertyValue getProperty;
    NodeRelease release;
    HWND window;
    // Where the asking thread is, for when its time runs out.
    std::atomic<const char *> step{"starting"};
    std::string answers{};
    bool found = false;
};

HWND shownWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            // Zeroed for each window, so one without a title compares as an empty string and is
            // passed over.
            wchar_t caption[64] = {};
            GetWindowTextW(window, caption, 64);
            if (!IsWindowVisible(window) || std::wstring(caption) != L"ORVEL TEST")
                return TRUE;
            *reinterpret_cast<HWND *>(result) = window;
            // Ends the enumeration, so a later window with the same caption cannot replace the
            // first match. EnumWindows then returns FALSE as well, so its result would not tell a
            // match from an error.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Converts in two passes, first to learn the size and then to fill the string. The second pass
// writes size bytes, one more than the string's length, and that last zero lands on the string's
// own terminator.
std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

bool takesMessages(HWND window)
{
    DWORD_PTR unused = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, hungAfterMs, &unused) != 0;
}

DWORD WINAPI askAutomation(void *argument)
{
    auto &automation = *static_cast<Automation *>(argument);
    automation.step = "UiaNodeFromHandle";
    Node node = nullptr;
    if (FAILED(automation.fromHandle(automation.window, &node)) || !node)
        return 1;
    automation.found = true;
    struct Asked
    {
        const char *name;
        int id;
        const char *step;
    };
    for (const auto &[name, id, step] : {Asked{"Name", namePropertyId, "UiaGetPropertyValue(Name)"},
                                         Asked{"FullDescription", fullDescriptionPropertyId,
                                               "UiaGetPropertyValue(FullDescription)"}}) {
        automation.step = step;
        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(automation.getProperty(node, id, &value)) && value.vt == VT_BSTR)
            automation.answers += std::string(name) + "=" + utf8(value.bstrVal) + "\n";
        else
            automation.answers +=
                std::string(name) + ": none (type " + std::to_string(value.vt) + ")\n";
        VariantClear(&value);
    }
    automation.step = "UiaNodeRelease";
    automation.release(node);
    return 0;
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
    std::fflush(stdout);
    if (!takesMessages(window)) {
        std::fputs("the window takes no messages: the program is frozen\n", stderr);
        return 2;
    }
    // On a thread of its own, so that a request without an answer is told, not waited for.
    Automation automation{fromHandle, getProperty, release, window};
    const HANDLE asking = CreateThread(nullptr, 0, askAutomation, &automation, 0, nullptr);
    if (!asking) {
        std::fputs("no thread to ask UI Automation on\n", stderr);
        return 1;
    }
    if (WaitForSingleObject(asking, automationWaitMs) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "UI Automation gave no answer within %lu s, in %s; the window %s\n",
                     automationWaitMs / 1000, automation.step.load(),
                     takesMessages(window) ? "takes its messages" : "takes no messages");
        std::fflush(stderr);
        // The asking thread is stuck inside Wine or the program; ending the process ends it.
        TerminateProcess(GetCurrentProcess(), 3);
    }
    if (!automation.found) {
        std::fputs("no UI Automation node for the shown window\n", stderr);
        return 1;
    }
    std::fputs(automation.answers.c_str(), stdout);
    return 0;
}
