"""Figures of a data object computed apart from the system, from its species tables (read with
python3-dbf), the component charges of the shipped component list and the log K of the solids in
the shipped species list.

usage: check_road.py <object directory> <descriptor name> <species.txt> <comp.dat>

Prints key.<observation>=value lines, for every observation of the object:
  ph                      -log10 of the H(+) activity (free H(+) times its Davies coefficient)
  ph_engine               the engine's own pH (its "Activity of H+" line)
  ionic_strength          0.5 sum z^2 c over the dissolved species
  cations, anions         sum z c over the dissolved species of each sign (eq/L)
  ion_balance             (cations - anions) / (cations + anions)
  alk_carbonate           2 [CO3(2-)] + [HCO3-], and alk_proton [OH-] - [H+] (eq/L)
  total_<id>              sum of coefficient x concentration over the dissolved species of a
                          component, and total_<id>_engine the engine's own (dissolved) total
  precipitated_<id>       sum of coefficient x amount over the precipitated solids
  si_<name>               log10 of the ion activity product plus the solid's log K, with
                          si_<name>_engine the saturation index the object holds
Davies coefficients use A = 0.5091 (25 C) and 0.3 I; water has unit activity.
"""
import math
import os
import sys

import dbf

DAVIES_A = 0.5091
DISSOLVED = (1, 2)  # components' free forms and aqueous complexes
PRECIPITATED = 4
PSEUDO = 7
SOLIDS = ("Calcite", "Aragonite", "Gypsum", "Dolomite(ordered)")


def read_descriptor(path):
    with open(path, "r") as f:
        lines = [line.rstrip("\r\n") for line in f]
    return [line.strip() for line in lines if line.strip().lower().endswith(".dbf")]


def text(value):
    return value.strip() if isinstance(value, str) else value


def main():
    folder, descriptor, species_list, component_list = sys.argv[1:5]
    charges = {}
    with open(component_list) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 3:
                charges[int(fields[0])] = int(fields[2])
    solids = {}
    with open(species_list) as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 7 and fields[2] in SOLIDS:
                stoich = {int(c.split(":")[0]): float(c.split(":")[1]) for c in fields[6].split()}
                solids[fields[2]] = (float(fields[3]), stoich)

    conc = {}        # (observation, species id) -> mol/L
    stoich = {}      # species id -> {component id: coefficient}
    totals = {}      # (observation, component id) -> the engine's total
    solid = {}       # (observation, component id) -> precipitated, as coefficient x amount
    si_engine = {}   # (observation, solid) -> saturation index
    activity_h = {}  # observation -> log10 of the H(+) activity, as the engine gives it
    for name in read_descriptor(os.path.join(folder, descriptor)):
        # Species tables are "<base>01<component id>.dbf".
        if name[3:5] != "01":
            continue
        component = int(name[5:8])
        table = dbf.Table(os.path.join(folder, name))
        table.open()
        for record in table:
            kind = record.type
            sid = record.speciesid
            obs = record.obs
            if kind in DISSOLVED:
                conc[(obs, sid)] = record.conc
                stoich.setdefault(sid, {})[component] = record.stoch
            if kind == PRECIPITATED:
                key = (obs, component)
                solid[key] = solid.get(key, 0.0) + record.stoch * record.conc
            if kind == PSEUDO and sid == 600000 + component:
                totals[(obs, component)] = record.conc
            elif kind == PSEUDO and sid == 900000 + component:
                activity_h[obs] = record.logc
            elif text(record.name) in SOLIDS:
                si_engine[(obs, text(record.name))] = record.logc
        table.close()

    charge = {sid: sum(n * charges[c] for c, n in s.items()) for sid, s in stoich.items()}
    for obs in sorted({o for o, _ in conc}):
        check_observation(obs, {s: c for (o, s), c in conc.items() if o == obs}, stoich, charge,
                          charges, {c: t for (o, c), t in totals.items() if o == obs},
                          {n: v for (o, n), v in si_engine.items() if o == obs},
                          {c: a for (o, c), a in solid.items() if o == obs},
                          activity_h.get(obs), solids)


def check_observation(obs, conc, stoich, charge, charges, totals, si_engine, solid, activity_h,
                      solids):
    ionic = 0.5 * sum(charge[s] ** 2 * conc[s] for s in conc)
    cations = sum(charge[s] * conc[s] for s in conc if charge[s] > 0)
    anions = -sum(charge[s] * conc[s] for s in conc if charge[s] < 0)
    root = math.sqrt(ionic)

    def log_gamma(z):
        return -DAVIES_A * z * z * (root / (1.0 + root) - 0.3 * ionic)

    def log_activity(component):
        if component == 2:  # water
            return 0.0
        return math.log10(conc[component]) + log_gamma(charges[component])

    def put(key, value):
        print("%s.%d=%s" % (key, obs, value))

    put("ionic_strength", "%.6e" % ionic)
    put("cations", "%.6e" % cations)
    put("anions", "%.6e" % anions)
    put("ion_balance", "%.6e" % ((cations - anions) / (cations + anions)))
    put("ph", "%.4f" % -log_activity(3))
    # Alkalinity by its usual definition, carbonate CO3(2-) and HCO3- (ids 23 and 31800), the
    # proton part [OH-] - [H+] (OH- is id 3800).
    put("alk_carbonate", "%.6e" % (2 * conc.get(23, 0.0) + conc.get(31800, 0.0)))
    put("alk_proton", "%.6e" % (conc.get(3800, 0.0) - conc.get(3, 0.0)))
    if activity_h is not None:
        put("ph_engine", "%.4f" % -activity_h)
    for component in sorted(totals):
        dissolved = sum(s.get(component, 0.0) * conc.get(sid, 0.0) for sid, s in stoich.items())
        put("total_%d" % component, "%.6e" % dissolved)
        put("total_%d_engine" % component, "%.6e" % totals[component])
        put("precipitated_%d" % component, "%.6e" % solid.get(component, 0.0))
    for name, (log_k, reaction) in sorted(solids.items()):
        if name not in si_engine:
            continue
        si = log_k + sum(n * log_activity(c) for c, n in reaction.items())
        key = name.lower().split("(")[0]
        put("si_" + key, "%.4f" % si)
        put("si_%s_engine" % key, "%.4f" % si_engine[name])


if __name__ == "__main__":
    main()
