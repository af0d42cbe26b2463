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
            "engine/rules.cpp: includes platform/widget.h, which engine/ may not use",
            "engine/rules.cpp: includes screens/screen.h, which engine/ may not use",
            "engine/rules.cpp: includes <QWidget>, which is not Qt Core",
            "platform/widget.h: includes engine/rules.h, which platform/ may not use",
            "platform/widget.h: includes screens/screen.h, which platform/ may not use",
        ])


if __name__ == "__main__":
    QTCORE = sys.argv.pop(1)
    unittest.main()
