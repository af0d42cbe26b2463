"""The layer check finds each kind of wrong-way include in a small tree, and nothing in a tree
that keeps to its layers."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")
QTCORE = ""  # Qt Core's header folder, from the command line


class CheckLayers(unittest.TestCase):
    def test_wrong_way_includes_are_found(self):
        self.assertEqual(check_layers.violations(FIXTURE, QTCORE), [
            "engine/rules.cpp: includes platform/widgets/widget.h, which engine/ may not use",
            "engine/rules.cpp: includes screens/screen.h, which engine/ may not use",
            "engine/rules.cpp: includes <QWidget>, which is not Qt Core",
            "platform/loose.h: stands in no room of platform/",
            "platform/desktop/guard.h: includes platform/desktop/x11/x11_calls.h, "
            "which platform/desktop/ may not use",
            "platform/desktop/guard.h: includes <sys/stat.h>, which only platform/desktop/posix/ "
            "and platform/desktop/x11/ may use",
            "platform/desktop/posix/process.cpp: includes platform/desktop/guard.h, "
            "which platform/desktop/posix/ may not use",
            "platform/desktop/posix/process.cpp: includes <xcb/xcb.h>, "
            "which only platform/desktop/x11/ may use",
            "platform/desktop/windows/window.cpp: includes platform/desktop/x11/x11_calls.h, "
            "which platform/desktop/windows/ may not use",
            "platform/desktop/windows/window.cpp: includes <unistd.h>, "
            "which only platform/desktop/posix/ and platform/desktop/x11/ may use",
            "platform/desktop/x11/x11_calls.h: includes platform/desktop/guard.h, "
            "which platform/desktop/x11/ may not use",
            "platform/widgets/widget.h: includes engine/rules.h, which platform/widgets/ may not use",
            "platform/widgets/widget.h: includes platform/random/random_source.h, "
            "which platform/widgets/ may not use",
            "platform/widgets/widget.h: includes screens/screen.h, which platform/widgets/ may not use",
            "screens/screen.h: includes platform/desktop/x11/x11_calls.h, which screens/ may not use",
        ])


if __name__ == "__main__":
    QTCORE = sys.argv.pop(1)
    unittest.main()
