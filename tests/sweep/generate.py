#!/usr/bin/env python3
"""Generates the cases of the hostile-argument sweep from the public headers.

Every exported function (a VARDELO_API declaration) gets:
  - one call with every argument valid (harmless callbacks, numbers at 1);
  - one call with every pointer, callback and string null and every number at 1;
  - per pointer, callback or string argument: that one null (a handle address also holding a
    null handle; a string also empty or with a letter outside 'a' to 'z'), every other one valid;
  - per container argument, that one in its empty form (fixtures.h lists them);
  - per pair of arguments of one handle type, the same object for both;
  - per number argument, per hostile value (0, -1, the 32-bit extremes, 2^31, NaN, infinities
    and the like): every pointer valid, with the callbacks null and again harmless.
A size that counts the elements of a caller's array (a `size` beside a `data` argument) takes
only values the array can back or that must be refused: the library cannot tell how long a
caller's array is. Large sizes of containers the library allocates stay in: they must be
refused or fail cleanly (the runner caps the address space or the sanitizer's allocations).

Usage: generate.py OUTPUT_DIR HEADER...; writes cases_<header>.cpp per header and cases.cpp,
the registry. generate.py --check-exports SYMBOLS_DIR HEADER... fails when an exported function
of the symbol lists has no declaration the sweep reads.
"""
import os
import re
import sys

NUMBERS = {
    'int32_t': ['0', '-1', '2', 'INT32_MAX', 'INT32_MIN'],
    'uint32_t': ['0', '3', 'INT32_MAX', '2147483648u', 'UINT32_MAX'],
    'int8_t': ['0', '-1', '2', 'INT8_MAX', 'INT8_MIN'],
    'uint8_t': ['0', '2', 'UINT8_MAX'],
    'int64_t': ['0', '-1', '2', 'INT32_MAX', 'INT64_MAX', 'INT64_MIN', '(int64_t)1 << 40'],
    'double': ['0.0', '-1.0', 'NAN', 'INFINITY', '-INFINITY', 'DBL_MAX', '-DBL_MAX', '4.9e-324'],
}
# Sizes of a caller's array: values it backs (the arrays are 16 long) or that must be refused.
EXTENT = ['0', '-1', '1', '2', 'INT32_MIN', '16']
# The length of a caller's array given as a size_t (a `length` argument): the lengths the
# 16-entry arrays back, short ones among them.
LENGTHS = ['0', '1', '2', '16']
ARRAYS = {'void **': 'fx_key_array()', 'uint32_t *': 'fx_uint32_array()',
          'int32_t *': 'fx_int32_array()', 'uint8_t *': 'fx_uint8_array()'}
# Caller-owned records passed by address (not handles): a fresh valid record of each.
RECORDS = {'hash_table_cursor_t *': 'fx_hash_table_cursor()'}
STRINGS = ['""', '"A"', '"a{"']


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def declarations(text):
    pattern = (r'VARDELO_API\s+(?!extern)([^;{}]*?)\b(\w+)\s*\(([^;]*?)\)\s*'
               r'(?:VARDELO_PRINTF\([^)]*\))?\s*;')
    for m in re.finditer(pattern, text, flags=re.S):
        params = []
        for raw in m.group(3).split(','):
            raw = ' '.join(raw.split())
            if raw in ('', 'void'):
                continue
            if raw == '...':
                params.append(('...', ''))
                continue
            name = re.search(r'(\w+)$', raw).group(1)
            kind = raw[:-len(name)].strip()
            kind = re.sub(r'\s*\*', ' *', kind).replace('* *', '**')
            params.append((kind, name))
        yield m.group(2), params


def callback_types(texts):
    found = set()
    for text in texts:
        found.update(re.findall(r'typedef\s+[^;]*?\(\s*\*\s*(\w+)\s*\)', text))
    return found


class Param:
    def __init__(self, kind, name, header, callbacks, has_data):
        self.kind, self.name = kind, name
        base = kind[:-2] if kind.endswith(' *') else None
        if kind == '...':
            self.role = 'variadic'
        elif kind in callbacks:
            self.role = 'callback'
        elif kind in NUMBERS or (kind == 'size_t' and name == 'length'):
            self.role = 'number'
        elif kind == 'const char *':
            self.role = 'string'
        elif kind in ARRAYS:
            self.role = 'pointer'
            self.valid = ARRAYS[kind]
        elif kind in RECORDS:
            self.role = 'pointer'
            self.valid = RECORDS[kind]
        elif kind == 'void *':
            self.role = 'pointer'
            if name in ('memory_address', 'old_addr'):
                self.valid = 'fx_library_block()'
            elif name in ('stream', 'output_stream'):
                self.valid = 'fx_stream()'
            elif header == 'graph_matrix' and name in ('graph', 'graph_src', 'graph_dest'):
                self.valid = 'fx_matrix_store()'
            else:
                self.valid = 'fx_block()'
        elif base is not None:  # the address of a caller's handle
            self.role = 'holder'
            self.valid = f'holder<{base}>(fx_{base}())'
            self.null_inside = f'holder<{base}>(nullptr)'
        else:
            self.role = 'pointer'
            self.valid = f'fx_{kind}()'
        self.extent = self.role == 'number' and name == 'size' and has_data

    def values(self):
        if self.role == 'number':
            if self.kind == 'size_t':
                return LENGTHS
            return EXTENT if self.extent else NUMBERS[self.kind]
        return []

    def baseline(self):
        if self.kind == 'size_t':
            return '16'
        return {'number': '1.0' if self.kind == 'double' else '1',
                'string': '"ab"', 'callback': f'harmless_{self.kind}'}.get(self.role,
                                                                             getattr(self, 'valid', None))


def cases_of(function, params):
    """(description, [argument expressions]) for every case of one function."""
    shown = [p for p in params if p.role != 'variadic']

    def call(values, note):
        args = ', '.join(values)
        return f'{function}({args}){note}', values

    out = [call([p.baseline() for p in shown], ' [all valid]')]
    out.append(call(['nullptr' if p.role in ('pointer', 'holder', 'callback', 'string')
                     else p.baseline() for p in shown], ' [all null]'))
    for i, p in enumerate(shown):
        variants = []
        if p.role in ('pointer', 'holder', 'callback', 'string'):
            variants.append('nullptr')
        if p.role == 'holder':
            variants.append(p.null_inside)
        if p.role == 'string':
            variants += STRINGS
        for v in variants:
            values = [p2.baseline() for p2 in shown]
            values[i] = v
            out.append(call(values, ''))
    # The same object for two arguments of one handle type (a list spliced into itself, a
    # matrix added to itself): built once, passed twice.
    for i, p in enumerate(shown):
        for j in range(i + 1, len(shown)):
            if p.role == 'pointer' and shown[j].kind == p.kind and p.kind not in ARRAYS \
                    and p.kind not in RECORDS and p.kind != 'void *':
                values = [p2.baseline() for p2 in shown]
                values[i] = 'shared'
                values[j] = 'shared'
                out.append((f'{function}({", ".join(values)}) [aliased, shared = {p.valid}]',
                            values, f'auto shared = {p.valid};'))
    # Each container argument in its empty form, the others valid.
    for i, p in enumerate(shown):
        if p.role == 'pointer' and p.kind in EMPTY_FORMS:
            values = [p2.baseline() for p2 in shown]
            values[i] = f'fx_empty_{p.kind}()'
            out.append(call(values, ' [empty]'))
    has_callbacks = any(p.role == 'callback' for p in shown)
    for i, p in enumerate(shown):
        for v in p.values():
            for harmless in ([False, True] if has_callbacks else [True]):
                values = [p2.baseline() if p2.role != 'callback' or harmless else 'nullptr'
                          for p2 in shown]
                values[i] = v
                out.append(call(values, '' if harmless else ' [null callbacks]'))
    return out


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


EMPTY_FORMS = set()
VARIABLES = {'vardelo_errno', 'user_handling_functionss', 'DFS_edge_Types', 'BFS_edge_Types'}


def check_exports(symbols_dir, headers):
    """Every exported function of the symbol lists has a declaration the sweep reads."""
    exported = set()
    for name in os.listdir(symbols_dir):
        if name.endswith('.sym'):
            for line in open(os.path.join(symbols_dir, name)):
                line = line.split('#')[0].split()
                if line:
                    exported.add(line[0])
    declared = set()
    for h in headers:
        declared.update(f for f, _ in declarations(strip_comments(open(h).read())))
    missing = sorted(exported - VARIABLES - declared)
    for name in missing:
        print(f'exported but not swept (no declaration found): {name}')
    print(f'{len(exported - VARIABLES)} exported functions, {len(missing)} not swept')
    return 1 if missing else 0


def main():
    if sys.argv[1] == '--check-exports':
        sys.exit(check_exports(sys.argv[2], sys.argv[3:]))
    out_dir, headers = sys.argv[1], sys.argv[2:]
    # The containers with an empty form are those fixtures.h offers one for.
    fixtures = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixtures.h')).read()
    EMPTY_FORMS.update(re.findall(r'\bfx_empty_(\w+)\(\)', fixtures))
    texts = {os.path.splitext(os.path.basename(h))[0]: strip_comments(open(h).read())
             for h in headers}
    callbacks = callback_types(texts.values())
    registry = []
    for header in sorted(texts):
        if header == 'vardelo':
            continue
        lines = ['// Generated by tests/sweep/generate.py from src/include/%s.h; do not edit.' % header,
                 '#include <cfloat>', '#include <cmath>', '#include <cstdint>',
                 '#include "fixtures.h"', '#include "sweep.h"',
                 'using namespace sweep;', 'namespace {']
        table = []
        seen = set()
        for function, raw in declarations(texts[header]):
            if function in seen:
                continue
            seen.add(function)
            has_data = any(name == 'data' for _, name in raw)
            params = [Param(k, n, header, callbacks, has_data) for k, n in raw]
            bodies = set()
            for k, case in enumerate(cases_of(function, params)):
                description, values = case[0], case[1]
                prologue = case[2] if len(case) > 2 else ''
                body = f'{prologue} (void){function}({", ".join(values)});'
                if body in bodies:
                    continue
                bodies.add(body)
                ident = f'{function}_{k}'
                lines.append(f'void {ident}() {{ {body} }}')
                table.append(f'    {{{c_string(function)}, {c_string(description)}, {ident}}},')
        lines.append('}  // namespace')
        lines.append(f'namespace sweep {{ extern const Case cases_{header}[] = {{')
        lines += table
        lines.append('    {nullptr, nullptr, nullptr}}; }')
        with open(os.path.join(out_dir, f'cases_{header}.cpp'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        registry.append(header)
    reg = ['// Generated by tests/sweep/generate.py; do not edit.', '#include "sweep.h"',
           'namespace sweep {']
    reg += [f'extern const Case cases_{h}[];' for h in registry]
    reg.append('const Header headers[] = {')
    reg += [f'    {{"{h}", cases_{h}}},' for h in registry]
    reg.append('    {nullptr, nullptr}};')
    reg.append('}  // namespace sweep')
    with open(os.path.join(out_dir, 'cases.cpp'), 'w') as f:
        f.write('\n'.join(reg) + '\n')


if __name__ == '__main__':
    main()
