#!/usr/bin/env python3
"""Usage: callgrindOwn.py --object BINARY --frames N [--particles P] [--top K] CALLGRIND_OUT

Reads one callgrind dump and prints the instructions that our own code executes, per frame (and
per particle when P, the mean population, is given), leaving out OpenGL, GLU, GLUT, X and the
driver. Our own code is every function in BINARY (the runtime is linked statically into it); its
count is the self cost of those functions plus the inclusive cost of their calls into the C and
C++ libraries and Poco, which work on our behalf. Calls into any other library are left out, and
so is what those libraries call in turn, so a memcpy inside Mesa is not ours but one in ofCircle
is. The driver loop of BINARY's main is left out as well. Functions of testApp and Particle
are the sketch's; the rest of BINARY is the runtime.
"""
import argparse
import collections
import os
import re
import sys

# Libraries whose work counts as ours when our code calls them.
NEUTRAL = re.compile(r"/(libc|libm|libstdc\+\+|libgcc_s|libPoco[A-Za-z]*|ld-linux[-\w]*)\.so")
NAMED = re.compile(r"^\((\d+)\)(?: (.*))?$")


def parse(path):
    names = {"ob": {}, "fn": {}}
    self_cost = collections.Counter()   # (object, function) -> Ir
    calls = []                          # (caller object, caller fn, callee object, callee fn, Ir)
    trigger = ""
    total = 0
    ob = fn = None
    callee_ob = callee_fn = None
    pending_call = False

    def resolve(kind, value):
        m = NAMED.match(value)
        if not m:
            return value
        if m.group(2) is not None:
            names[kind][m.group(1)] = m.group(2)
        return names[kind].get(m.group(1), value)

    with open(path) as dump:
        for raw in dump:
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, sep, value = line.partition("=")
            if sep and key in ("ob", "fn", "cob", "cfn", "fl", "fi", "fe", "cfi", "cfl"):
                if key == "ob":
                    ob = resolve("ob", value)
                elif key == "fn":
                    fn = resolve("fn", value)
                    callee_ob = None
                elif key == "cob":
                    callee_ob = resolve("ob", value)
                elif key == "cfn":
                    callee_fn = resolve("fn", value)
                continue
            if key == "calls" and sep:
                pending_call = True
                continue
            if line.startswith("desc: Trigger:"):
                trigger = line.split(":", 2)[2].strip()
                continue
            if line[0] in "0123456789+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending_call:
                    calls.append((ob, fn, callee_ob or ob, callee_fn, cost))
                    pending_call = False
                    callee_ob = None
                else:
                    self_cost[(ob, fn)] += cost
                    total += cost
    return trigger, total, self_cost, calls


def main():
    parser = argparse.ArgumentParser(usage=__doc__.splitlines()[0][7:])
    parser.add_argument("--object", required=True)
    parser.add_argument("--frames", type=int, required=True)
    parser.add_argument("--particles", type=float, default=0.0)
    parser.add_argument("--top", type=int, default=10)
    parser.add_argument("dump")
    args = parser.parse_args()

    binary = os.path.realpath(args.object)
    trigger, total, self_cost, calls = parse(args.dump)
    ours = lambda obj: obj is not None and os.path.realpath(obj) == binary
    skipped = lambda fn: fn in ("main", "(below main)")
    demo = lambda fn: fn.startswith(("testApp::", "Particle::"))

    own = collections.Counter()
    for (obj, fn), cost in self_cost.items():
        if ours(obj) and not skipped(fn):
            own[fn] += cost
    for caller_ob, caller_fn, callee_ob, _callee_fn, cost in calls:
        if ours(caller_ob) and not skipped(caller_fn) and NEUTRAL.search(callee_ob or ""):
            own[caller_fn] += cost

    frames = args.frames
    own_total = sum(own.values())
    print(f"part: {trigger}")
    print(f"  all code, per frame:       {total / frames:12.0f} Ir")
    print(f"  our own code, per frame:   {own_total / frames:12.0f} Ir")
    demo_total = sum(cost for fn, cost in own.items() if demo(fn))
    print(f"    of which the runtime:    {(own_total - demo_total) / frames:12.0f} Ir")
    print(f"    of which the sketch:     {demo_total / frames:12.0f} Ir  (testApp::, Particle::)")
    if args.particles > 0:
        print(f"  our own code, per particle:{own_total / frames / args.particles:12.1f} Ir"
              f"  (mean population {args.particles:.1f})")
    print("  our functions (self + C/C++ library and Poco calls), per frame:")
    for fn, cost in own.most_common(args.top):
        print(f"    {cost / frames:10.1f}  {fn}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
