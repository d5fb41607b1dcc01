#!/usr/bin/env python3
"""Checks that every layer includes only what it may use.

Each source folder is a layer, and layers.txt says what it may use: a file
may include the headers of its own layer and of the layers on its line, the
Qt modules and the outside headers on it, counting what its project headers
include in turn. Every folder of sources must be a layer (or tests/, bench/,
fuzz/), and every layer listed a folder. Tests in tests/<layer>
keep to their layer's rules. Include circles among the project's files are
refused too. Prints every breach and exits 1 when there is one.

usage: check_layers.py SOURCE_DIR [QT_HEADERS_DIR]
"""
import os
import re
import sys

# Folders of C++ sources that are no layer: the tests (judged by the layer
# each mirrors), the benchmarks and the fuzz targets.
NOT_LAYERS = {"tests", "bench", "fuzz"}


def read_layers(path):
    """The lines of layers.txt, bottom up: {layer: (the layers it may include,
    its Qt modules, its outside headers)}, and the Qt modules tests may use
    besides their layer's. The build reads the same lines."""
    layers, test_qt = {}, set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = [field.split() for field in line.split("|")]
            if len(fields) > 5 or len(fields[0]) != 1:
                sys.exit(f"layers.txt:{number}: folder | layers | Qt modules | headers | libraries")
            fields += [[]] * (5 - len(fields))
            name, uses, qt, headers = fields[0][0], fields[1], fields[2], fields[3]
            if name == "tests":
                test_qt = {"Qt" + m for m in qt}
                continue
            if uses == ["*"]:
                uses = list(layers)
            layers[name] = ({name, *uses}, {"Qt" + m for m in qt}, set(headers))
    return layers, test_qt


STD = set("""algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath complex condition_variable csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
cstring ctime cwchar deque exception filesystem fstream functional future initializer_list iomanip ios
iosfwd iostream istream iterator limits list locale map memory mutex new numeric optional ostream queue
random ratio regex set shared_mutex sstream stack stdexcept streambuf string string_view system_error
thread tuple type_traits typeinfo unordered_map unordered_set utility valarray variant vector""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def qt_module(header, qt_dir):
    """The Qt module of an angle include, or None when it is not Qt's."""
    if "/" in header:
        first = header.split("/", 1)[0]
        return first if first.startswith("Qt") else None
    if not header.startswith("Q"):
        return None
    if qt_dir:
        # Every module installed, so that one no layer names is told too.
        for m in sorted(d for d in os.listdir(qt_dir) if d.startswith("Qt")):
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
    layers_path = os.path.join(root, "layers.txt")
    if not os.path.exists(layers_path):
        sys.exit(f"{layers_path} not found: the layers are written there")
    rules, test_qt = read_layers(layers_path)

    problems = []
    # Every folder of sources is a layer or one of NOT_LAYERS, and every layer
    # listed is a folder; so is every layer a folder of tests mirrors.
    def holds_sources(folder):
        return any(n.endswith((".h", ".cpp")) for _, _, names in os.walk(folder) for n in names)

    for entry in sorted(os.listdir(root)):
        full = os.path.join(root, entry)
        if (entry.startswith(".") or entry in rules or entry in NOT_LAYERS or not os.path.isdir(full)
                or os.path.exists(os.path.join(full, "CMakeCache.txt"))):  # a build folder
            continue
        if holds_sources(full):
            problems.append(f"{entry}/ holds C++ sources, but layers.txt has no line for it")
    for layer in rules:
        if not os.path.isdir(os.path.join(root, layer)):
            problems.append(f"layers.txt lists {layer}/, which is no folder")
    tests_dir = os.path.join(root, "tests")
    for entry in sorted(os.listdir(tests_dir)) if os.path.isdir(tests_dir) else []:
        full = os.path.join(tests_dir, entry)
        if entry not in rules and entry != "support" and os.path.isdir(full) and holds_sources(full):
            problems.append(f"tests/{entry}/ mirrors no layer of layers.txt")

    files = {}
    for folder in list(rules) + ["tests"]:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for n in names:
                if n.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(base, n), root).replace(os.sep, "/")
                    with open(os.path.join(base, n), encoding="utf-8") as f:
                        files[rel] = INCLUDE.findall(f.read())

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

    # The window's pages meet only in the job model: a page's files
    # (app/<Name>Page.h, .cpp) include no other page's header.
    page = re.compile(r"^app/(\w+Page)\.(h|cpp)$")
    for rel, targets in project.items():
        m = page.match(rel)
        if not m:
            continue
        for target in targets:
            t = page.match(target)
            if t and t.group(1) != m.group(1):
                problems.append(f"{rel}: includes \"{target}\": a page may not use another page")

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
        if top in rules:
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
            if len(parts) < 3 or parts[1] not in rules:
                continue  # shared support (judged where it is used), or reported above
            layer, extra = parts[1], test_qt
        else:
            layer, extra = parts[0], set()
        allowed_layers, allowed_mods, allowed_others = rules[layer]
        layers, mods, others, _ = reached(rel, frozenset())
        for l in sorted(layers - allowed_layers):
            problems.append(f"{rel}: reaches the layer {l}/, which {layer}/ may not use")
        for m in sorted(mods - allowed_mods - extra):
            problems.append(f"{rel}: reaches Qt's {m}, which {layer}/ may not use")
        if parts[0] == "tests":
            continue  # tests may use the system's headers (limits, files)
        for o in sorted(others - allowed_others):
            problems.append(f"{rel}: includes <{o}>, which {layer}/ may not use")

    for p in sorted(set(problems)):
        print(p)
    if problems:
        print(f"{len(set(problems))} breach(es) of the layers")
        return 1
    print(f"layers: {len(files)} files keep to their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
