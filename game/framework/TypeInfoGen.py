#!/usr/bin/env python3
"""Writes the game's type tables: every class and structure the game's headers
declare, with its base and its member variables in declaration order (type
text, name), every named enum with its values. Offsets, sizes and values are
the compiler's: the generated code takes them with offsetof, sizeof and the
enumerators themselves inside explicit template instantiations, where access
is not checked, so private members are listed as well.

Left out, as no offset names them: static members, references, bit-fields,
templates (no one layout) and what is declared inside functions. A declaration
the reader cannot follow stops the build with the class and the file.

usage: TypeInfoGen.py OUTPUT ROOT HEADER...
"""
import re
import sys

TOKEN = re.compile(r'''
    (?P<ws>\s+)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d[\w.']*)
  | (?P<str>"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')
  | (?P<op>::|->|<<=|>>=|<<|>>|\.\.\.|[-+*/%&|^!=<>]=|&&|\|\||\+\+|--|[{}()\[\];:,<>=*&~!+\-/%^|?.#])
''', re.X)


class ReadError(Exception):
    pass


def strip(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', ' ', text)
    # Preprocessor lines, with their continuations.
    text = re.sub(r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', ' ', text, flags=re.M)
    # Attributes say nothing of the layout.
    text = re.sub(r'\[\[[^\]]*\]\]', ' ', text)
    return text


def tokenize(text):
    tokens = []
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ReadError('unreadable text at %r' % text[pos:pos + 40])
        pos = m.end()
        if m.lastgroup != 'ws':
            tokens.append(m.group())
    return tokens


class Class:
    def __init__(self, name, cpp, base):
        self.name = name      # as the tables write it: Outer::Inner
        self.cpp = cpp        # as C++ names it at namespace scope
        self.base = base
        self.members = []     # (type text, name)


class Enum:
    def __init__(self, name, cpp, scoped):
        self.name = name
        self.cpp = cpp
        self.scoped = scoped
        self.values = []


class Reader:
    def __init__(self, tokens, path):
        self.t = tokens
        self.i = 0
        self.path = path
        self.classes = []
        self.enums = []

    def peek(self, k=0):
        j = self.i + k
        return self.t[j] if j < len(self.t) else None

    def next(self):
        tok = self.peek()
        if tok is None:
            raise ReadError('unexpected end of file')
        self.i += 1
        return tok

    def expect(self, tok):
        got = self.next()
        if got != tok:
            raise ReadError('expected %r, found %r' % (tok, got))

    def skip_balanced(self, open_tok, close_tok):
        """Skips from an opening token to its match."""
        self.expect(open_tok)
        depth = 1
        while depth:
            tok = self.next()
            if tok == open_tok:
                depth += 1
            elif tok == close_tok:
                depth -= 1

    def skip_angles(self):
        """Skips a template argument list, counting the brackets inside."""
        self.expect('<')
        depth = 1
        while depth:
            tok = self.next()
            if tok == '<':
                depth += 1
            elif tok == '>':
                depth -= 1
            elif tok == '>>':
                depth -= 2
            elif tok in ('(', '['):
                self.i -= 1
                self.skip_balanced(tok, ')' if tok == '(' else ']')

    def read_file(self):
        self.read_scope(None, '', '', in_template=False)

    def read_scope(self, owner, name_prefix, cpp_prefix, in_template, closing=None):
        """Reads declarations up to the closing brace (or the end of the file)."""
        while True:
            tok = self.peek()
            if tok is None:
                if closing:
                    raise ReadError('unclosed scope')
                return
            if tok == '}':
                if not closing:
                    raise ReadError('unmatched }')
                self.i += 1
                return
            self.read_declaration(owner, name_prefix, cpp_prefix, in_template)

    def read_declaration(self, owner, name_prefix, cpp_prefix, in_template):
        tok = self.peek()
        if tok == ';':
            self.i += 1
            return
        if tok in ('public', 'private', 'protected') and self.peek(1) == ':':
            self.i += 2
            return
        if tok == 'template':
            self.i += 1
            self.skip_angles()
            self.read_declaration(owner, name_prefix, cpp_prefix, True)
            return
        if tok == 'namespace':
            self.i += 1
            name = self.next() if self.peek() != '{' else None
            if name is None:
                # Names of one unit only: not the game's types.
                self.skip_balanced('{', '}')
                return
            self.expect('{')
            self.read_scope(None, name_prefix + name + '::', cpp_prefix + name + '::', in_template, closing='}')
            return
        if tok == 'extern' and self.peek(1) and self.peek(1).startswith('"'):
            self.i += 2
            return
        if tok in ('using', 'typedef', 'friend', 'static_assert'):
            self.skip_statement()
            return
        if tok == 'enum':
            self.read_enum(owner, name_prefix, cpp_prefix, in_template)
            return
        if tok in ('class', 'struct', 'union'):
            if self.read_class(owner, name_prefix, cpp_prefix, in_template):
                return
        self.read_member(owner, in_template)

    def skip_statement(self):
        """Skips to the semicolon that ends a declaration, braces included."""
        while True:
            tok = self.next()
            if tok == ';':
                return
            if tok in ('{', '(', '['):
                self.i -= 1
                self.skip_balanced(tok, {'{': '}', '(': ')', '[': ']'}[tok])

    def read_enum(self, owner, name_prefix, cpp_prefix, in_template):
        start = self.i
        self.i += 1
        scoped = self.peek() in ('class', 'struct')
        if scoped:
            self.i += 1
        name = self.next() if re.match(r'[A-Za-z_]', self.peek() or '') else None
        if self.peek() == ':':
            while self.peek() not in ('{', ';'):
                self.i += 1
        if self.peek() == ';' or self.peek() != '{':
            # A forward declaration, or a member of an enum type.
            self.i = start
            self.read_member(owner, in_template, enum_keyword=True)
            return
        body_start = self.i
        self.skip_balanced('{', '}')
        values = []
        depth = 0
        expect_name = True
        for tok in self.t[body_start + 1:self.i - 1]:
            if tok in ('(', '{', '[', '<'):
                depth += 1
            elif tok in (')', '}', ']', '>'):
                depth -= 1
            elif tok == ',' and depth == 0:
                expect_name = True
            elif expect_name and depth == 0:
                values.append(tok)
                expect_name = False
        if name and not in_template:
            enum = Enum(name_prefix + name, cpp_prefix + name, scoped)
            enum.values = values
            self.enums.append(enum)
        # Declarators after the body declare members of the enum's type.
        if self.peek() == ';':
            self.i += 1
            return
        self.read_declarators(owner, name or '<anonymous enum>', in_template)

    def read_class(self, owner, name_prefix, cpp_prefix, in_template):
        """A class definition with its members; false for a use of a class
        type in a member declaration."""
        start = self.i
        kind = self.next()
        name = None
        if re.match(r'[A-Za-z_]', self.peek() or '') and self.peek() not in ('final',):
            name = self.next()
            if self.peek() == '<':
                # A specialisation: templated.
                self.skip_angles()
                in_template = True
        if self.peek() == 'final':
            self.i += 1
        base = ''
        if self.peek() == ':':
            self.i += 1
            bases = []
            current = []
            while self.peek() != '{':
                tok = self.next()
                if tok == '<':
                    self.i -= 1
                    j = self.i
                    self.skip_angles()
                    current.extend(self.t[j:self.i])
                    continue
                if tok == ',':
                    bases.append(current)
                    current = []
                elif tok not in ('public', 'private', 'protected', 'virtual'):
                    current.append(tok)
            bases.append(current)
            base = ''.join(bases[0])
        if self.peek() == ';' and name:
            # A declaration of a class defined elsewhere.
            self.i += 1
            return True
        if self.peek() != '{':
            self.i = start
            return False
        self.expect('{')
        anonymous = name is None
        cls = None
        if anonymous:
            # The members of an anonymous structure are the owner's; those of
            # a union overlap, and which one holds a value no table says.
            inner = Class('', '', '')
            self.read_scope(inner, name_prefix, cpp_prefix, in_template, closing='}')
            if self.peek() == ';' and kind != 'union' and owner is not None:
                owner.members.extend(inner.members)
        else:
            cls = Class(name_prefix + name, cpp_prefix + name, base)
            try:
                self.read_scope(cls, name_prefix + name + '::', cpp_prefix + name + '::', in_template, closing='}')
            except ReadError as e:
                raise ReadError('class %s: %s' % (cls.name, e))
            if kind == 'union':
                cls.members = []
            if not in_template:
                self.classes.append(cls)
        if self.peek() == ';':
            self.i += 1
            return True
        # Members of an unnamed type have no type name to look up.
        self.read_declarators(owner, name or '%s <unnamed>' % kind, in_template)
        return True

    def read_member(self, owner, in_template, enum_keyword=False):
        """A member variable, a function (skipped with its body) or a
        declaration of no variable."""
        start = self.i
        depth = 0
        while True:
            tok = self.peek()
            if tok is None:
                raise ReadError('unterminated declaration')
            if tok == 'operator':
                # The operator's name, "()" included, then its parameters.
                self.i += 1
                if self.peek() == '(':
                    self.i += 2
                while self.peek() != '(':
                    self.i += 1
                self.skip_function()
                return
            if tok == '<' and depth == 0 and self.i > start:
                self.skip_angles()
                continue
            if tok == '(':
                if self.peek(1) == '*' and re.match(r'[A-Za-z_]', self.peek(2) or '') and self.peek(3) == ')':
                    # A pointer to a function: its bytes are a pointer.
                    name = self.peek(2)
                    self.skip_balanced('(', ')')
                    self.skip_balanced('(', ')')
                    self.skip_statement()
                    if owner is not None and not in_template and 'static' not in self.t[start:self.i]:
                        owner.members.append(('void *', name))
                    return
                self.skip_function()
                return
            if tok in ('=', '{', ';', ',', '[', ':'):
                break
            self.i += 1
        self.i = start
        self.read_declarators(owner, None, in_template)

    def skip_function(self):
        """From a parameter list to the end of a function's declaration or
        body, constructor initialisers included."""
        self.skip_balanced('(', ')')
        while True:
            tok = self.next()
            if tok == ';':
                return
            if tok == '(':
                self.i -= 1
                self.skip_balanced('(', ')')
            elif tok == '{':
                self.i -= 1
                self.skip_balanced('{', '}')
                # Braced member initialisers go on to the body.
                if self.peek() == ',':
                    continue
                if self.peek() == '{':
                    continue
                if self.peek() == ';':
                    self.i += 1
                return
            elif tok == '=':
                # "= 0", "= default", "= delete"
                continue

    def read_declarators(self, owner, type_name, in_template):
        """Declarators up to the semicolon. With a type name the base type is
        that class or enum just defined; otherwise it is read first."""
        tokens = []
        depth = 0
        while True:
            tok = self.next()
            if tok == '<':
                self.i -= 1
                j = self.i
                self.skip_angles()
                tokens.extend(self.t[j:self.i])
                continue
            if tok in ('{', '(') and depth == 0:
                self.i -= 1
                j = self.i
                self.skip_balanced(tok, '}' if tok == '{' else ')')
                tokens.extend(self.t[j:self.i])
                continue
            if tok == ';':
                break
            tokens.append(tok)
        if owner is None or in_template:
            return
        if tokens and tokens[0] in ('static', 'constexpr', 'inline', 'extern', 'virtual', 'explicit'):
            if tokens[0] in ('static', 'constexpr', 'extern'):
                return
        # Split at the commas outside brackets.
        parts = [[]]
        depth = 0
        for tok in tokens:
            if tok in ('<', '(', '[', '{'):
                depth += 1
            elif tok in ('>', ')', ']', '}'):
                depth -= 1
            elif tok == '>>':
                depth -= 2
            if tok == ',' and depth == 0:
                parts.append([])
            else:
                parts[-1].append(tok)
        if type_name is None:
            first = parts[0]
            # The base type ends before the last name, its stars and bounds.
            end = len(first)
            level = 0
            for k, tok in enumerate(first):
                if tok == '<':
                    level += 1
                elif tok == '>':
                    level -= 1
                elif tok == '>>':
                    level -= 2
                elif level == 0 and tok in ('=', ':', '{', '['):
                    end = k
                    break
            j = end - 1
            while j >= 0 and not re.match(r'[A-Za-z_]\w*$', first[j]):
                j -= 1
            if j <= 0:
                raise ReadError('unreadable member %r' % ' '.join(first))
            k = j
            while k > 0 and first[k - 1] in ('*', '&', '&&', 'const'):
                k -= 1
            base = first[:k]
            parts[0] = first[k:]
        else:
            base = [type_name]
        base_text = join(base)
        if any(tok in ('static', 'constexpr', 'typedef') for tok in base):
            return
        for part in parts:
            stars = []
            k = 0
            while k < len(part) and part[k] in ('*', '&', '&&', 'const'):
                stars.append(part[k])
                k += 1
            if k >= len(part):
                raise ReadError('unreadable member %r' % ' '.join(part))
            name = part[k]
            k += 1
            bounds = []
            bitfield = False
            while k < len(part):
                if part[k] == '[':
                    close = part.index(']', k)
                    bounds.append('[' + ''.join(part[k + 1:close]) + ']')
                    k = close + 1
                elif part[k] == ':':
                    bitfield = True
                    break
                else:
                    break
            if bitfield or '&' in stars or '&&' in stars:
                continue
            text = base_text
            if stars:
                text += ' ' + ' '.join(stars)
            text += ''.join(bounds)
            owner.members.append((text, name))


def join(tokens):
    out = ''
    for tok in tokens:
        if out and re.match(r'\w', tok[0]) and re.match(r'\w', out[-1]):
            out += ' '
        elif out and tok == '*' and out[-1] not in '*':
            out += ' '
        out += tok
    return out


def quote(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    output, root = sys.argv[1], sys.argv[2]
    headers = sorted(sys.argv[3:])
    classes = []
    enums = []
    for path in headers:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        reader = Reader(tokenize(strip(text)), path)
        try:
            reader.read_file()
        except ReadError as e:
            sys.exit('%s: the type tables cannot read %s' % (path, e))
        classes.extend(reader.classes)
        enums.extend(reader.enums)
    seen = set()
    unique = []
    for cls in classes:
        if cls.name not in seen:
            seen.add(cls.name)
            unique.append(cls)
    classes = unique
    includes = [p[len(root) + 1:] if p.startswith(root + '/') else p for p in headers]
    out = []
    out.append('// Written by the build from the game\'s headers; not to be edited.')
    out.append('#include <cstddef>')
    out.append('#include "game/framework/TypeInfoTables.h"')
    for inc in includes:
        out.append('#include "%s"' % inc)
    out.append('#pragma GCC diagnostic ignored "-Winvalid-offsetof"')
    out.append('')
    out.append('namespace {')
    out.append('')
    members = []
    starts = []
    for cls in classes:
        starts.append(len(members))
        for text, name in cls.members:
            members.append((cls, text, name))
        members.append(None)
    values = []
    value_starts = []
    for enum in enums:
        value_starts.append(len(values))
        values.extend((enum, v) for v in enum.values)
        values.append(None)
    out.append('classVariableInfo_t variables[] = {')
    for m in members:
        if m is None:
            out.append('\t{nullptr, nullptr, 0, 0},')
        else:
            out.append('\t{%s, %s, 0, 0},' % (quote(m[1]), quote(m[2])))
    out.append('};')
    out.append('enumValueInfo_t values[] = {')
    for v in values:
        out.append('\t{nullptr, 0},' if v is None else '\t{%s, 0},' % quote(v[1]))
    out.append('};')
    out.append('')
    out.append('// Filled in as the unit starts, with what the compiler gives.')
    out.append('template <int N, long long OFFSET, long long SIZE> struct axMemberSlot {')
    out.append('\tstatic const bool filled;')
    out.append('};')
    out.append('template <int N, long long OFFSET, long long SIZE>')
    out.append('const bool axMemberSlot<N, OFFSET, SIZE>::filled =')
    out.append('\t(variables[N].offset = static_cast<int>(OFFSET), variables[N].size = static_cast<int>(SIZE), true);')
    out.append('template <int N, long long SIZE> struct axClassSlot {')
    out.append('\tstatic const bool filled;')
    out.append('};')
    out.append('template <int N, long long SIZE>')
    out.append('const bool axClassSlot<N, SIZE>::filled = (classTypeInfo[N].size = static_cast<int>(SIZE), true);')
    out.append('template <int N, long long VALUE> struct axValueSlot {')
    out.append('\tstatic const bool filled;')
    out.append('};')
    out.append('template <int N, long long VALUE>')
    out.append('const bool axValueSlot<N, VALUE>::filled = (values[N].value = static_cast<int>(VALUE), true);')
    out.append('')
    # The explicit instantiations stand in the templates' own namespace, as
    # the standard asks (clang holds to it).
    for n, m in enumerate(members):
        if m is None:
            continue
        cls, _, name = m
        out.append('template struct axMemberSlot<%d, offsetof(%s, %s), sizeof(%s::%s)>;' % (n, cls.cpp, name, cls.cpp, name))
    for n, cls in enumerate(classes):
        out.append('template struct axClassSlot<%d, sizeof(%s)>;' % (n, cls.cpp))
    for n, v in enumerate(values):
        if v is None:
            continue
        enum, name = v
        scope = enum.cpp if enum.scoped else enum.cpp.rpartition('::')[0]
        qualified = (scope + '::' + name) if scope else name
        out.append('template struct axValueSlot<%d, static_cast<long long>(%s)>;' % (n, qualified))
    out.append('')
    out.append('}')
    out.append('')
    out.append('classTypeInfo_t classTypeInfo[] = {')
    for n, cls in enumerate(classes):
        out.append('\t{%s, %s, 0, &variables[%d]},' % (quote(cls.name), quote(cls.base), starts[n]))
    out.append('\t{nullptr, nullptr, 0, nullptr},')
    out.append('};')
    out.append('enumTypeInfo_t enumTypeInfo[] = {')
    for n, enum in enumerate(enums):
        out.append('\t{%s, &values[%d]},' % (quote(enum.name), value_starts[n]))
    out.append('\t{nullptr, nullptr},')
    out.append('};')
    text = '\n'.join(out) + '\n'
    try:
        with open(output, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(output, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
