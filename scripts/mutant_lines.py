#!/usr/bin/env python3
# Draws random source lines of the tool for a mutation sample, with a fixed seed printed in the output.
#
# Usage: scripts/mutant_lines.py [--seed S] [--count N] [ROOT]   (ROOT defaults to the current folder)
#
# Every file tools/**/*.cpp not ending in _test.cpp is read; lines that cannot hold a meaningful
# mutation are set aside (blank, comment-only, braces-only, preprocessor, namespace and using lines,
# access labels, type heads, function signatures, plain declarations without an initialiser). The
# remaining lines of all files are pooled, so each file is weighted by its number of such lines, and
# the pool is shuffled with the seed. The first N lines of the shuffle are printed: asking for N+1 with
# the same seed prints the same N lines and one more, which is how a replacement line is drawn.
import argparse
import pathlib
import random
import re

CONTROL = ('if', 'for', 'while', 'switch', 'else', 'do', 'try', 'catch', 'return', 'case')

BRACES_ONLY = re.compile(r'^[{}()\[\];,\s]*$')
ELSE_ONLY = re.compile(r'^\}?\s*(else|do|try)\s*\{?$')
ACCESS = re.compile(r'^(public|private|protected|default)\s*:$')
TYPE_HEAD = re.compile(r'^(template\b|(struct|class|enum|union)\b[^=(]*[{;]?$)')
# A declaration such as "std::string text;" or "int count = 0;" (the latter has logic: kept).
PLAIN_DECLARATION = re.compile(r'^[\w:<>,\s\*&]+\s[\*&]?\w+(\[\w*\])?;$')
# A function head: a name and a parameter list ending the line with "{" (or a bare parameter line
# of a head that spans lines), without an assignment or a call on the left of it.
SIGNATURE = re.compile(r'^[\w:<>,\s\*&~]+\s[\*&]?[\w:~]+(<[^>]*>)?\(.*\)\s*(const)?\s*(noexcept)?\s*(->\s*[\w:<>&\s]+)?\{$')
PARAMETER_LINE = re.compile(r'^(const\s+)?[\w:<>]+(\s*[\*&])?\s+\w+(,|\)\s*(const\s*)?\{)$')


def first_word(text):
    m = re.match(r'[A-Za-z_]+', text)
    return m.group(0) if m else ''


def can_hold_mutation(line):
    text = line.strip()
    if not text or text.startswith(('//', '/*', '*', '#')):
        return False
    if BRACES_ONLY.match(text) or ELSE_ONLY.match(text) or ACCESS.match(text):
        return False
    if text.startswith(('namespace', '} // namespace', '}  // namespace', 'using ')):
        return False
    if TYPE_HEAD.match(text):
        return False
    if first_word(text) in CONTROL:
        return True
    if PLAIN_DECLARATION.match(text) and first_word(text) not in ('return', 'break', 'continue', 'throw'):
        return False
    if SIGNATURE.match(text) or PARAMETER_LINE.match(text):
        return False
    return True


def candidate_lines(root):
    pool = []
    for path in sorted((root / 'tools').rglob('*.cpp')):
        if path.name.endswith('_test.cpp'):
            continue
        rel = path.relative_to(root).as_posix()
        for number, line in enumerate(path.read_text(encoding='latin-1').splitlines(), start=1):
            if can_hold_mutation(line):
                pool.append((rel, number, line.strip()))
    return pool


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--seed', type=int, default=20261212)
    parser.add_argument('--count', type=int, default=40)
    parser.add_argument('root', nargs='?', default='.')
    args = parser.parse_args()
    pool = candidate_lines(pathlib.Path(args.root))
    random.Random(args.seed).shuffle(pool)
    print(f'# seed {args.seed}, {args.count} of {len(pool)} candidate lines')
    for index, (rel, number, text) in enumerate(pool[:args.count], start=1):
        print(f'{index:2} {rel}:{number}: {text}')


if __name__ == '__main__':
    main()
