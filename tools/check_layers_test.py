#!/usr/bin/env python3
"""The layer check on a small project of three layers: a tree that keeps to
layers.txt passes, and each breach added to it is reported."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

LAYERS = """# a comment
low   |         | Core             | unistd.h |
mid   | low     | Core Gui         |          |
top   | *       | Core Gui Widgets |          |
tests |         | Test             |          | GTest::gtest
"""

# Keeps to the lines above: top reaches both layers below through "*", tests
# use QtTest, and a build folder's generated sources are no layer.
CLEAN = {
    "layers.txt": LAYERS,
    "low/a.h": '#include <QString>\n#include <vector>\n',
    "low/a.cpp": '#include "low/a.h"\n#include <unistd.h>\n',
    "mid/b.h": '#include "low/a.h"\n#include <QImage>\n',
    "top/c.cpp": '#include "mid/b.h"\n#include "low/a.h"\n#include <QWidget>\n',
    "tests/low/a_test.cpp": '#include "low/a.h"\n#include <QTest>\n#include <gtest/gtest.h>\n#include <sys/resource.h>\n',
    "tests/support/helper.h": '#include <QWidget>\n',
    "build/CMakeCache.txt": "",
    "build/moc_c.cpp": '#include "top/c.cpp"\n',
    # Qt's headers, one folder per module.
    "qt/QtCore/QString": "", "qt/QtGui/QImage": "", "qt/QtWidgets/QWidget": "",
    "qt/QtTest/QTest": "", "qt/QtNetwork/QTcpSocket": "",
}

# (what is added, every breach then reported)
BREACHES = [
    ({"low/x.cpp": '#include "mid/b.h"\n'},
     ["low/x.cpp: reaches Qt's QtGui, which low/ may not use",
      "low/x.cpp: reaches the layer mid/, which low/ may not use"]),
    # Through a header of its own layer, two steps away.
    ({"low/y.h": '#include "low/z.h"\n', "low/z.h": '#include "top/c.cpp"\n'},
     [f"low/{f}: reaches {what}, which low/ may not use" for f in ("y.h", "z.h")
      for what in ("Qt's QtGui", "Qt's QtWidgets", "the layer mid/", "the layer top/")]),
    ({"mid/n.h": '#include <QTcpSocket>\n'}, ["mid/n.h: reaches Qt's QtNetwork, which mid/ may not use"]),
    ({"mid/u.h": '#include <unistd.h>\n'}, ["mid/u.h: includes <unistd.h>, which mid/ may not use"]),
    ({"mid/r.h": '#include "a.h"\n', "mid/a.h": ""},
     ['mid/r.h: includes "a.h": write it from the project root, "mid/a.h"']),
    ({"low/c1.h": '#include "low/c2.h"\n', "low/c2.h": '#include "low/c1.h"\n'},
     ["include circle: low/c1.h -> low/c2.h -> low/c1.h"]),
    ({"tests/mid/w_test.cpp": '#include <QWidget>\n#include <QTest>\n'},
     ["tests/mid/w_test.cpp: reaches Qt's QtWidgets, which mid/ may not use"]),
    ({"tests/low/b_test.cpp": '#include "low/a.h"\n#include "mid/b.h"\n'},
     ["tests/low/b_test.cpp: reaches Qt's QtGui, which low/ may not use",
      "tests/low/b_test.cpp: reaches the layer mid/, which low/ may not use"]),
    ({"stray/s.cpp": ""}, ["stray/ holds C++ sources, but layers.txt has no line for it"]),
    ({"tests/stray/s_test.cpp": ""}, ["tests/stray/ mirrors no layer of layers.txt"]),
    ({"layers.txt": LAYERS + "gone  | low     |                  |          |\n"},
     ["layers.txt lists gone/, which is no folder"]),
    # The window's pages meet only in the model below them.
    ({"layers.txt": LAYERS + "app   | *       | Core Gui Widgets |          |\n",
      "app/OnePage.h": "", "app/OtherPage.h": "", "app/OnePage.cpp": '#include "app/OnePage.h"\n#include "app/OtherPage.h"\n'},
     ['app/OnePage.cpp: includes "app/OtherPage.h": a page may not use another page']),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root, os.path.join(root, "qt")],
                              capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_layers_passes(self):
        status, lines = run_check(CLEAN)
        self.assertEqual(lines, ["layers: 6 files keep to their layers"])
        self.assertEqual(status, 0)

    def test_each_breach_is_reported_and_fails(self):
        for added, breaches in BREACHES:
            with self.subTest(breach=breaches[0]):
                status, lines = run_check({**CLEAN, **added})
                self.assertEqual(lines, sorted(breaches) + [f"{len(breaches)} breach(es) of the layers"])
                self.assertEqual(status, 1)


if __name__ == "__main__":
    unittest.main()
