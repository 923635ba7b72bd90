#!/usr/bin/env python3
"""Checks the library order of tiers.txt against the tree.

  tiercheck.py --root SOURCE_DIR [--table tiers.txt] [--links build/tier_links.txt]

Fails (exit 1, one line per fault) when
  - a library's file includes a header of a library on a later line of the table,
  - a core-tier file includes a Qt header,
  - a folder holding sources is in no library of the table,
  - (with --links) a core-tier target, or any target named *_core, links Qt,
  - (with --links) a target links a library on a later line than its own.
Tests, tools and benchmarks are not libraries and are not scanned.
"""
import argparse
import os
import re
import sys

SOURCE_EXT = ('.h', '.hpp', '.cpp', '.cc', '.c', '.cxx')
SKIP_TOP = {'tools', 'benchmarks', 'resources', 'build', 'cmake', 'docs', '.git', '.ci'}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r'^(Q[A-Z]\w*|Qt\w*/.*|q[a-z]+\.h)$')


class Row:
    def __init__(self, rank, folder, tier, targets):
        self.rank, self.tier, self.targets = rank, tier, targets
        self.exact = folder.endswith('/.')
        self.folder = folder[:-2] if self.exact else folder


def read_table(path):
    rows, exceptions = [], set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if not line:
                continue
            if line[0] == 'except':
                # except FILE HEADER (or TARGET LIBRARY): a known include (or link) against the order,
                # kept until it is mended.
                exceptions.add((line[1], line[2]))
                continue
            folder, tier, *targets = line
            rows.append(Row(len(rows), folder, tier, [t for t in targets if t != '-']))
    return rows, exceptions


def row_of(rows, folder):
    """The row of a folder: the row naming it, else the nearest listed parent's."""
    best = None
    for r in rows:
        if r.exact:
            hit = folder == r.folder
        else:
            hit = folder == r.folder or folder.startswith(r.folder + '/')
        if hit and (best is None or len(r.folder) > len(best.folder)):
            best = r
    return best


def source_files(root):
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        parts = [] if rel == '.' else rel.split(os.sep)
        if parts and parts[0] in SKIP_TOP:
            dirs[:] = []
            continue
        dirs[:] = [x for x in dirs if x != 'tests' and not x.startswith('.') and x != 'node_modules']
        for name in files:
            if name.endswith(SOURCE_EXT):
                yield '/'.join(parts + [name])


def resolve(root, including, header):
    for base in ('', 'MyLib/', os.path.dirname(including) + '/'):
        cand = os.path.normpath(base + header).replace(os.sep, '/')
        if os.path.isfile(os.path.join(root, cand)):
            return cand
    return None


def check_includes(root, rows, exceptions, faults, used):
    for path in sorted(source_files(root)):
        folder = os.path.dirname(path)
        own = row_of(rows, folder)
        if own is None:
            faults.append(f'{path}: the folder {folder or "."} belongs to no library of the table')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, header = m.groups()
                if kind == '<':
                    if own.tier == 'core' and QT_HEADER.match(header):
                        faults.append(f'{path}:{number}: the core tier includes the Qt header <{header}>')
                    continue
                target = resolve(root, path, header)
                if target is None:
                    continue
                other = row_of(rows, os.path.dirname(target))
                if other is None or other.rank <= own.rank:
                    continue
                if (path, header) in exceptions:
                    used.add((path, header))
                    continue
                faults.append(f'{path}:{number}: {own.folder} includes "{header}" of {other.folder}, '
                              f'which the order puts above it')


def read_links(path):
    links = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            name, direct, closure = line.split('|')
            links[name] = ([x for x in direct.split(';') if x], [x for x in closure.split(';') if x])
    return links


def is_qt(item):
    return item.startswith(('Qt6::', 'Qt5::', 'Qt::')) or re.search(r'libQt[56]', item) is not None


def check_links(rows, links, faults, exceptions=frozenset(), used=None):
    row_by_target = {t: r for r in rows for t in r.targets}
    for name, (direct, closure) in sorted(links.items()):
        row = row_by_target.get(name)
        core = name.endswith('_core') or (row is not None and row.tier == 'core')
        if core:
            qt = sorted({x for x in closure if is_qt(x)})
            if qt:
                faults.append(f'target {name} of the core tier links Qt: {", ".join(qt)}')
        if row is None:
            continue
        for dep in direct:
            other = row_by_target.get(dep)
            if other is not None and other.rank > row.rank:
                if (name, dep) in exceptions:
                    if used is not None:
                        used.add((name, dep))
                    continue
                faults.append(f'target {name} ({row.folder}) links {dep} of {other.folder}, '
                              f'which the order puts above it')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser()
    p.add_argument('--root', required=True)
    p.add_argument('--table', default=os.path.join(here, 'tiers.txt'))
    p.add_argument('--links')
    a = p.parse_args()
    rows, exceptions = read_table(a.table)
    faults, used = [], set()
    check_includes(a.root, rows, exceptions, faults, used)
    if a.links:
        check_links(rows, read_links(a.links), faults, exceptions, used)
    for a_, b_ in sorted(exceptions - used):
        print(f'note: the known exception {a_} -> {b_} no longer occurs; take it out of the table')
    for fault in faults:
        print(fault)
    print(f'tier check: {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
