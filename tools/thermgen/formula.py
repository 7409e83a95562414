"""Chemical formulas of the source: element counts and charge.

An element is an upper-case letter followed by lower-case letters or
underscores, so that the source's ligand names ("Benzoate") and surface sites
("Hfo_s") count as elements of their own. Counts may be decimal; ':' joins
hydrate parts, each with an optional leading multiplier ("CaSO4:2H2O").
"""

import re
from collections import defaultdict

_NUMBER = r"(\d+\.\d*|\.\d+|\d+)"


class FormulaError(Exception):
    pass


def split_charge(formula):
    """Returns (formula without charge, charge) for "Fe+3", "SO4-2", "Na+", "e-"."""
    m = re.search(r"([+-])(\d+\.?\d*)?$", formula)
    if not m:
        return formula, 0.0
    magnitude = float(m.group(2)) if m.group(2) else 1.0
    return formula[:m.start()], magnitude if m.group(1) == "+" else -magnitude


def _parse_group(text, pos, counts, factor):
    while pos < len(text):
        ch = text[pos]
        if ch == "(":
            inner = defaultdict(float)
            pos = _parse_group(text, pos + 1, inner, 1.0)
            if pos >= len(text) or text[pos] != ")":
                raise FormulaError("unbalanced parenthesis in '%s'" % text)
            pos += 1
            m = re.compile(_NUMBER).match(text, pos)
            mult = 1.0
            if m:
                mult = float(m.group(1))
                pos = m.end()
            for element, n in inner.items():
                counts[element] += n * mult * factor
        elif ch == ")":
            return pos
        else:
            m = re.compile(r"([A-Z][a-z_]*)" + _NUMBER + "?").match(text, pos)
            if not m:
                raise FormulaError("cannot read '%s' at '%s'" % (text, text[pos:]))
            n = float(m.group(2)) if m.group(2) else 1.0
            counts[m.group(1)] += n * factor
            pos = m.end()
    return pos


def parse_formula(formula):
    """Returns (element counts, charge); electrons have no elements."""
    body, charge = split_charge(formula)
    counts = defaultdict(float)
    if body == "e":
        return {}, charge
    for part in body.split(":"):
        m = re.match(_NUMBER + r"?(.*)$", part)
        mult = float(m.group(1)) if m.group(1) else 1.0
        inner = defaultdict(float)
        end = _parse_group(m.group(2), 0, inner, 1.0)
        if end != len(m.group(2)):
            raise FormulaError("unbalanced parenthesis in '%s'" % formula)
        for element, n in inner.items():
            counts[element] += n * mult
    return dict(counts), charge
