#!/usr/bin/env python3
"""Checks that every layer includes only what it may use.

Each source folder is a layer; a file may include the headers of its own
layer and of the layers below it, and the Qt modules its layer may use,
counting what its project headers include in turn. Tests in tests/<layer>
keep to their layer's rules. Include circles among the project's files are
refused too. Prints every breach and exits 1 when there is one.

usage: check_layers.py SOURCE_DIR [QT_HEADERS_DIR]
"""
import os
import re
import sys

# What each layer may include: the project's layers, and Qt's modules.
LAYERS = {
    "calc": ({"calc"}, set()),
    "sheet": ({"sheet", "calc"}, {"QtCore"}),
    "formats": ({"formats", "sheet", "calc"}, {"QtCore", "QtGui"}),
    "tape": ({"tape", "formats", "sheet", "calc"}, {"QtCore", "QtGui"}),
    "sky": ({"sky", "formats", "sheet", "calc"}, {"QtCore", "QtGui"}),
    "job": ({"job", "sky", "formats", "sheet", "calc"}, {"QtCore"}),
    "batch": ({"batch", "formats", "sheet", "calc"}, {"QtCore"}),
    "cli": ({"cli", "batch", "formats", "sheet", "calc"}, {"QtCore"}),
    "app": ({"app", "job", "cli", "batch", "tape", "sky", "formats", "sheet", "calc"},
            {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"}),
}
# Outside headers a layer may use besides Qt and the standard library.
OTHER = {
    "tape": {"jpeglib.h"},
    "cli": {"unistd.h"},
    # A batch's pages reach the disk a group at a time: POSIX's file calls.
    "batch": {"fcntl.h", "sys/stat.h", "unistd.h"},
}
# Tests may also use the test frameworks and Qt's test module.
TEST_EXTRA = {"QtTest"}

STD = set("""algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath complex condition_variable csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
cstring ctime cwchar deque exception filesystem fstream functional future initializer_list iomanip ios
iosfwd iostream istream iterator limits list locale map memory mutex new numeric optional ostream queue
random ratio regex set shared_mutex sstream stack stdexcept streambuf string string_view system_error
thread tuple type_traits typeinfo unordered_map unordered_set utility valarray variant vector""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_MODULES = ["QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtTest"]


def qt_module(header, qt_dir):
    """The Qt module of an angle include, or None when it is not Qt's."""
    if "/" in header:
        first = header.split("/", 1)[0]
        return first if first.startswith("Qt") else None
    if not header.startswith("Q"):
        return None
    if qt_dir:
        for m in QT_MODULES:
            if os.path.exists(os.path.join(qt_dir, m, header)):
                return m
    # Without Qt's headers at hand, the classes the lower layers must never
    # see are told by name.
    widgets = ("QWidget", "QApplication", "QMainWindow", "QDialog", "QLabel", "QLineEdit", "QPushButton",
               "QTableView", "QHeaderView", "QMessageBox", "QFileDialog", "QProgressDialog", "QScrollArea",
               "QTabWidget", "QCheckBox", "QToolButton", "QStyle", "QProxyStyle", "QStyledItemDelegate")
    if header in widgets or header.startswith(("QAbstractItemView", "QAbstractScrollArea")):
        return "QtWidgets"
    if header.startswith(("QPrint", "QPageSetup")):
        return "QtPrintSupport"
    return "QtCore"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    qt_dir = sys.argv[2] if len(sys.argv) > 2 else None
    if qt_dir and not os.path.isdir(qt_dir):
        qt_dir = None
    files = {}
    for folder in list(LAYERS) + ["tests"]:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for n in names:
                if n.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(base, n), root).replace(os.sep, "/")
                    with open(os.path.join(base, n), encoding="utf-8") as f:
                        files[rel] = INCLUDE.findall(f.read())

    problems = []
    project, outside = {}, {}
    for rel, incs in files.items():
        project[rel], outside[rel] = [], []
        here = os.path.dirname(rel)
        for kind, inc in incs:
            if kind == '"':
                target = inc if inc in files else os.path.normpath(os.path.join(here, inc)).replace(os.sep, "/")
                if target not in files:
                    problems.append(f"{rel}: includes \"{inc}\", which is no file of the project")
                    continue
                if inc != target:
                    problems.append(f"{rel}: includes \"{inc}\": write it from the project root, \"{target}\"")
                project[rel].append(target)
            else:
                outside[rel].append(inc)

    # Include circles.
    state = {}

    def visit(node, path):
        state[node] = 1
        for nxt in project[node]:
            if state.get(nxt) == 1:
                cycle = path[path.index(nxt):] + [nxt]
                problems.append("include circle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2

    for rel in sorted(files):
        if rel not in state:
            visit(rel, [rel])

    # What each file reaches, through the project's headers it includes.
    reach = {}

    def reached(rel, seen):
        if rel in reach:
            return reach[rel]
        seen = seen | {rel}
        layers, mods, others = set(), set(), set()
        top = rel.split("/", 1)[0]
        if top in LAYERS:
            layers.add(top)
        for inc in outside[rel]:
            m = qt_module(inc, qt_dir)
            if m:
                mods.add(m)
            elif inc not in STD and not inc.startswith(("gtest/", "gmock/", "benchmark/")):
                others.add(inc)
        for nxt in project[rel]:
            if nxt in seen:
                continue
            l2, m2, o2, _ = reached(nxt, seen)
            layers |= l2
            mods |= m2
            others |= o2
        reach[rel] = (layers, mods, others, None)
        return reach[rel]

    for rel in sorted(files):
        parts = rel.split("/")
        if parts[0] == "tests":
            if len(parts) < 3 or parts[1] not in LAYERS:
                continue  # shared support: judged where it is used
            layer, extra = parts[1], TEST_EXTRA
        else:
            layer, extra = parts[0], set()
        allowed_layers, allowed_mods = LAYERS[layer]
        layers, mods, others, _ = reached(rel, frozenset())
        for l in sorted(layers - allowed_layers):
            problems.append(f"{rel}: reaches the layer {l}/, which {layer}/ may not use")
        for m in sorted(mods - allowed_mods - extra):
            problems.append(f"{rel}: reaches Qt's {m}, which {layer}/ may not use")
        if parts[0] == "tests":
            continue  # tests may use the system's headers (limits, files)
        if layer == "calc":
            for o in sorted(others):
                problems.append(f"{rel}: includes <{o}>: calc/ is standard C++ only")
        else:
            for o in sorted(others - OTHER.get(layer, set())):
                problems.append(f"{rel}: includes <{o}>, which {layer}/ does not use")

    for p in sorted(set(problems)):
        print(p)
    if problems:
        print(f"{len(set(problems))} breach(es) of the layers")
        return 1
    print(f"layers: {len(files)} files keep to their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
