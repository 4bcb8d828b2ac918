#!/usr/bin/env python3
# What the models show the screens, counted from clang's view of the code:
#
#   1. the public member functions and signals reachable from an AppModel&:
#      AppModel's own and those of the objects its accessors hand out
#      (settings(), trashFigures(), quickCleanup(), modules() and the module
#      models it makes, and the Reclaim model's clean-up run);
#   2. every public setter (set<Name>) of a class in src/model, with the
#      places outside the class that call it or take its address, in src/,
#      tools/ and bench/, and tests/.
#
# A setter that only its own class calls belongs in the private section; one
# that only tests call goes through tests/support/ModelTestAccess.h.
# Constructors, destructors, operators and Qt's meta-object members are not
# counted; the doors of ModelTestAccess.h are not setters.
#
# Usage: tools/model-surface/model-surface.py [BUILD_DIR]   (default: build)
# Needs a built tree (compile_commands.json and the moc output), clang++ and
# clang-query (version 14). Reads only; writes a clang-readable copy of the
# compile database to a temporary folder. Takes a minute or two.

import collections
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# Qt's meta-object members that Q_OBJECT adds to every class.
QT_MEMBERS = {'metaObject', 'qt_metacast', 'qt_metacall', 'tr', 'trUtf8', 'qt_static_metacall',
              'qt_check_for_QOBJECT_macro'}

# What an AppModel& reaches, and how.
REACHABLE = [
    ('AppModel', 'itself'),
    ('AppSettings', 'settings()'),
    ('TrashFigures', 'trashFigures()'),
    ('QuickCleanup', 'quickCleanup()'),
    ('ModuleModels', 'modules()'),
    ('PrivacyModel', 'modules()->privacy()'),
    ('TuneModel', 'modules()->tune()'),
    ('AppsModel', 'modules()->apps()'),
    ('DuplicatesModel', 'modules()->duplicates()'),
    ('MaintenanceModel', 'modules()->maintenance()'),
    ('DevCleanupModel', 'modules()->cleanup()'),
    ('CleanupRun', 'modules()->cleanup()->cleanupRun()'),
    ('SnapshotModel', 'modules()->snapshots()'),
]

# Calls of, and addresses taken of, public setters of classes in
# tolm::model, outside the member functions of the setter's own class.
SETTER_QUERY = r'''set output diag
set bind-root true
let P cxxMethodDecl(isPublic(), matchesName("::set[A-Z][^:]*$"), ofClass(cxxRecordDecl(matchesName("^::tolm::model::"), unless(matchesName("TestAccess$"))).bind("c"))).bind("m")
m expr(anyOf(memberExpr(member(P)), declRefExpr(to(P))), unless(hasAncestor(cxxMethodDecl(ofClass(equalsBoundNode("c"))))))
'''


def clang_database(build, out):
    """A copy of the compile database clang reads: gcc's precompiled headers
    replaced by their text, gcc-only warning flags dropped."""
    entries = []
    for entry in json.load(open(os.path.join(build, 'compile_commands.json'))):
        args, kept, i = shlex.split(entry['command']), [], 0
        while i < len(args):
            if args[i] == '-include' and args[i + 1].endswith('.hxx'):
                copy = os.path.join(out, args[i + 1].replace('/', '_'))
                if not os.path.exists(copy):
                    shutil.copy(args[i + 1], copy)
                kept += ['-include', copy]
                i += 2
                continue
            if not args[i].startswith('-W'):
                kept.append(args[i])
            i += 1
        entries.append(dict(entry, command=shlex.join(kept)))
    json.dump(entries, open(os.path.join(out, 'compile_commands.json'), 'w'))
    return entries


def model_classes(tree, entries, out):
    """Class name -> [(member, 'function' | 'signal')] for every class that a
    header of src/model defines, public members only."""
    model_cpp = next(e for e in entries if e['file'].endswith('/src/model/AppModel.cpp'))
    args = [a for a in shlex.split(model_cpp['command'])[1:]]
    flags, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ('-o', '-c'):
            skip = True
            continue
        if a != model_cpp['file']:
            flags.append(a)
    unit = os.path.join(out, 'headers.cpp')
    with open(unit, 'w') as f:
        for header in sorted(os.listdir(os.path.join(tree, 'src/model'))):
            if header.endswith('.h'):
                f.write('#include "model/%s"\n' % header)
    # Signals are told by Qt's access-specifier annotation, which clang keeps.
    command = ['clang++', '-fsyntax-only', '-Xclang', '-ast-dump=json', '-Xclang', '-ast-dump-filter=tolm::model',
               '-DQT_ANNOTATE_ACCESS_SPECIFIER(x)=__attribute__((annotate(#x)))'] + flags + [unit]
    run = subprocess.run(command, cwd=model_cpp['directory'], capture_output=True, text=True)
    if run.returncode:
        sys.exit(run.stderr[:4000])
    decoder, text, pos, documents = json.JSONDecoder(), run.stdout, 0, []
    while True:
        while pos < len(text) and text[pos] not in '{[':
            pos += 1
        if pos >= len(text):
            break
        document, pos = decoder.raw_decode(text, pos)
        documents.append(document)

    classes = {}

    def walk(node, scope):
        if node.get('kind') == 'NamespaceDecl':
            for child in node.get('inner', []):
                walk(child, scope + [node.get('name', '')])
            return
        if node.get('kind') != 'CXXRecordDecl' or not node.get('completeDefinition') or node.get('isImplicit'):
            return
        name = '::'.join(scope + [node['name']])
        if name in classes:
            return
        access = 'public' if node.get('tagUsed') == 'struct' else 'private'
        signal, members = False, []
        for child in node.get('inner', []):
            kind = child.get('kind')
            if kind == 'AccessSpecDecl':
                access = child['access']
                spelled = child.get('loc', {}).get('spellingLoc', {})
                signal = any(a.get('kind') == 'AnnotateAttr' for a in child.get('inner', [])) and \
                    spelled.get('file', '').endswith('qtmetamacros.h') and spelled.get('line') == 45
            elif kind in ('CXXMethodDecl', 'FunctionTemplateDecl'):
                member = child.get('name', '')
                if child.get('isImplicit') or child.get('access', access) != 'public' or \
                        member in QT_MEMBERS or member.startswith('operator') or child.get('explicitlyDeleted'):
                    continue
                members.append((member, 'signal' if signal else 'function', child.get('loc', {}).get('line')))
            elif kind == 'CXXRecordDecl':
                walk(child, scope + [node['name']])
        classes[name] = members

    for document in documents:
        walk(document, ['tolm'])
    return classes


def setter_callers(tree, entries, out, setters):
    """(class, setter) -> {'src' | 'tools' | 'tests': {file, ...}}"""
    names = {name for _, name in setters}
    mention = re.compile(r'\b(%s)\b' % '|'.join(sorted(names)))
    query = os.path.join(out, 'setters.query')
    open(query, 'w').write(SETTER_QUERY)

    def mentions(path):
        header = path[:-4] + '.h'
        text = open(path, errors='replace').read()
        if os.path.exists(header):
            text += open(header, errors='replace').read()
        return mention.search(text)

    files = [e['file'] for e in entries
             if e['file'].startswith(tree + '/') and '_autogen/' not in e['file'] and mentions(e['file'])]

    def matches(path):
        return subprocess.run(['clang-query', '-p', out, '-f', query, path], capture_output=True, text=True).stdout

    by_line = collections.defaultdict(list)
    for cls, name in setters:
        by_line[setters[(cls, name)]].append((cls, name))
    callers = collections.defaultdict(lambda: collections.defaultdict(set))
    seen = set()
    with ThreadPoolExecutor(3) as pool:
        for output in pool.map(matches, files):
            setter = None
            for line in output.splitlines():
                found = re.match(r'(\S+?):(\d+):(\d+): note: "(\w+)" binds here', line)
                if not found:
                    continue
                path, number, bound = found.group(1), int(found.group(2)), found.group(4)
                if bound == 'm':
                    setter = (path, number)
                elif bound == 'root' and (setter, path, number, found.group(3)) not in seen:
                    seen.add((setter, path, number, found.group(3)))
                    declared = open(setter[0]).read().splitlines()[setter[1] - 1]
                    stem = os.path.basename(setter[0])[:-2]
                    candidates = [k for k in by_line.get((stem, setter[1]), [])
                                  if re.search(r'\b%s\b' % k[1], declared)]
                    if len(candidates) != 1:
                        continue
                    where = os.path.relpath(path, tree).split('/')[0]
                    part = where if where in ('src', 'tests') else 'tools'
                    callers[candidates[0]][part].add(os.path.relpath(path, tree))
    return callers


def main():
    tree = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(tree, 'build'))
    with tempfile.TemporaryDirectory() as out:
        entries = clang_database(build, out)
        classes = model_classes(tree, entries, out)

        print('Public functions and signals reachable from an AppModel&:')
        functions = signals = 0
        for name, via in REACHABLE:
            members = classes.get('tolm::model::' + name)
            if members is None:
                print('  %-18s (none)' % name)
                continue
            f = sum(1 for m in members if m[1] == 'function')
            s = sum(1 for m in members if m[1] == 'signal')
            print('  %-18s %-38s %3d functions %3d signals' % (name, via, f, s))
            functions, signals = functions + f, signals + s
        print('  %-57s %3d functions %3d signals' % ('in all', functions, signals))

        # A setter is told apart by its class and its declaration's line.
        setters = {}
        for cls, members in classes.items():
            stem = cls.split('::')[2]
            for name, kind, line in members:
                if kind == 'function' and re.fullmatch(r'set[A-Z]\w*', name):
                    setters[(cls, name)] = (stem, line)
        callers = setter_callers(tree, entries, out, setters)

        print('\nPublic setters of src/model and who calls them from outside their class:')
        alone = tests_only = 0
        for key in sorted(setters):
            found = callers.get(key, {})
            src, tools, tests = (sorted(found.get(p, ())) for p in ('src', 'tools', 'tests'))
            note = ''
            if not (src or tools or tests):
                note, alone = '  <- no caller outside its class', alone + 1
            elif not (src or tools):
                note, tests_only = '  <- only tests', tests_only + 1
            print('  %s::%s  src: %s  tools/bench: %s  tests: %d files%s' % (
                key[0].replace('tolm::model::', ''), key[1], ', '.join(src) or '-', ', '.join(tools) or '-',
                len(tests), note))
        print('  %d public setters; %d with no caller outside their class; %d called only from tests'
              % (len(setters), alone, tests_only))


if __name__ == '__main__':
    main()
