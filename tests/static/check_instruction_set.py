#!/usr/bin/env python3
"""Checks that a Windows program's code needs no instruction beyond SSE2.

    check_instruction_set.py OBJDUMP PROGRAM [LINKED_PROGRAM]

Disassembles the code (`OBJDUMP -d`) and fails, naming each mnemonic with its
first address and function, for any instruction that is not in the IA-32 set
up to SSE2 below, and for any byte in code that does not decode. The program
is for processors with SSE2 (the Pentium 4 and later), which is what its
exact double arithmetic needs; one instruction beyond would crash them.

A stripped PROGRAM has no symbols to tell code from the data the linker puts
among it: pass the program as linked (with symbols) as LINKED_PROGRAM; its
code is then checked to be PROGRAM's, byte for byte, and it is what is read.
"""
import re
import subprocess
import sys

INTEGER = """
aaa aad aam aas adc add and arpl bound bsf bsr bswap bt btc btr bts call cbw cdq clc cld cli clts cmc cmp
cmps cmpsb cmpsw cmpsd cmpxchg cmpxchg8b cpuid cwd cwde daa das dec div enter hlt idiv imul in inc ins insb
insw insd int int3 into invd invlpg iret iretd lahf lar lds lea leave les lfs lgdt lgs lidt lldt lmsw lods
lodsb lodsw lodsd loop loope loopne loopz loopnz lsl lss ltr mov movs movsb movsw movsx movzx mul neg nop
not or out outs outsb outsw outsd pop popa popad popf popfd push pusha pushad pushf pushfd rcl rcr rdmsr
rdpmc rdtsc ret retf rol ror rsm sahf sal sar sbb scas scasb scasw scasd sgdt shl shld shr shrd sidt sldt
smsw stc std sti stos stosb stosw stosd str sub sysenter sysexit test ud2 verr verw wait wbinvd wrmsr xadd
xchg xlat xlatb xor
"""
CONDITIONS = "o no b c nae ae nb nc e z ne nz be na a nbe s ns p pe np po l nge ge nl le ng g nle".split()
JUMPS = ["j" + c for c in CONDITIONS] + ["jcxz", "jecxz", "jmp"]
SETS = ["set" + c for c in CONDITIONS]
MOVES = ["cmov" + c for c in CONDITIONS]  # Pentium Pro
X87 = """
f2xm1 fabs fadd faddp fbld fbstp fchs fclex fnclex fcom fcomp fcompp fcos fdecstp fdiv fdivp fdivr fdivrp
ffree ffreep fiadd ficom ficomp fidiv fidivr fild fimul fincstp finit fninit fist fistp fisub fisubr fld
fld1 fldcw fldenv fldl2e fldl2t fldlg2 fldln2 fldpi fldz fmul fmulp fnop fpatan fprem fprem1 fptan frndint
frstor fsave fnsave fscale fsin fsincos fsqrt fst fstcw fnstcw fstenv fnstenv fstp fstsw fnstsw fsub fsubp
fsubr fsubrp ftst fucom fucomp fucompp fwait fxam fxch fxtract fyl2x fyl2xp1
fcmovb fcmove fcmovbe fcmovu fcmovnb fcmovne fcmovnbe fcmovnu fcomi fcomip fucomi fucomip fxsave fxrstor
"""
MMX = """
emms movd movq packssdw packsswb packuswb paddb paddd paddsb paddsw paddusb paddusw paddw pand pandn pcmpeqb
pcmpeqd pcmpeqw pcmpgtb pcmpgtd pcmpgtw pmaddwd pmulhw pmullw por pslld psllq psllw psrad psraw psrld psrlq
psrlw psubb psubd psubsb psubsw psubusb psubusw psubw punpckhbw punpckhdq punpckhwd punpcklbw punpckldq
punpcklwd pxor
"""
COMPARES = "eq lt le unord neq nlt nle ord".split()
SSE = """
addps addss andnps andps cmpps cmpss comiss cvtpi2ps cvtps2pi cvtsi2ss cvtss2si cvttps2pi cvttss2si divps
divss ldmxcsr maxps maxss minps minss movaps movhlps movhps movlhps movlps movmskps movss movups mulps mulss
orps rcpps rcpss rsqrtps rsqrtss shufps sqrtps sqrtss stmxcsr subps subss ucomiss unpckhps unpcklps xorps
pavgb pavgw pextrw pinsrw pmaxsw pmaxub pminsw pminub pmovmskb pmulhuw psadbw pshufw maskmovq movntq movntps
prefetchnta prefetcht0 prefetcht1 prefetcht2 sfence
"""
SSE2 = """
addpd addsd andnpd andpd cmppd cmpsd comisd cvtdq2pd cvtdq2ps cvtpd2dq cvtpd2pi cvtpd2ps cvtpi2pd cvtps2dq
cvtps2pd cvtsd2si cvtsd2ss cvtsi2sd cvtss2sd cvttpd2dq cvttpd2pi cvttps2dq cvttsd2si divpd divsd maxpd maxsd
minpd minsd movapd movhpd movlpd movmskpd movsd movupd mulpd mulsd orpd shufpd sqrtpd sqrtsd subpd subsd
ucomisd unpckhpd unpcklpd xorpd movdqa movdqu movq2dq movdq2q paddq psubq pmuludq pshufd pshufhw pshuflw
pslldq psrldq punpckhqdq punpcklqdq maskmovdqu movntdq movntpd movnti clflush lfence mfence pause
"""
COMPARE_FORMS = ["cmp%s%s" % (c, t) for c in COMPARES for t in ("ps", "ss", "pd", "sd")]
ALLOWED = set(" ".join([INTEGER, X87, MMX, SSE, SSE2]).split()) | set(JUMPS + SETS + MOVES + COMPARE_FORMS)

# Newer encodings that processors without the extension run as the older
# instruction they were carved from, with the same effect where compilers use them.
RUN_AS_OLDER = {
    "tzcnt": "F3 0F BC is REP BSF: older processors ignore the prefix and run BSF, which gives the same "
             "result for the non-zero sources that GCC emits it for (__builtin_ctz)",
    "endbr32": "F3 0F 1E FB lies in the hint-NOP space (0F 1E), a NOP on every processor since the Pentium Pro",
}
# Legacy prefixes that objdump writes before the mnemonic: segment overrides,
# operand and address size, LOCK and REP, and the branch hints BND and NOTRACK,
# which are REPNE and DS to processors that predate them.
PREFIXES = {"rep", "repz", "repe", "repnz", "repne", "lock", "data16", "data32", "addr16", "addr32",
            "cs", "ds", "es", "fs", "gs", "ss", "bnd", "notrack"}
# Data that the linker places inside .text: the constructor and destructor
# tables and the C++ exception tables. objdump decodes them as code.
DATA_IN_TEXT = {"__CTOR_LIST__", "__DTOR_LIST__", ".gcc_except_table"}
UNDECODED = {"(bad)", ".byte"}


def disassembly(objdump, program):
    """Yields (function, address, mnemonic) for every instruction outside DATA_IN_TEXT."""
    dump = subprocess.run([objdump, "-d", "-w", "-M", "intel", "--no-show-raw-insn", program],
                          check=True, capture_output=True, text=True).stdout
    function = None
    for line in dump.splitlines():
        label = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if label:
            function = label.group(1)
            continue
        instruction = re.match(r"^\s*([0-9a-f]+):\t(.*)$", line)
        if not instruction or function in DATA_IN_TEXT:
            continue
        words = instruction.group(2).split()
        while len(words) > 1 and words[0] in PREFIXES:
            words.pop(0)
        if words:
            yield function, int(instruction.group(1), 16), words[0]


def code_bytes(objdump, program):
    return subprocess.run([objdump, "-s", "-j", ".text", program], check=True, capture_output=True,
                          text=True).stdout.split("\n", 2)[2]  # past the line naming the file


def main():
    objdump, program = sys.argv[1:3]
    read = sys.argv[3] if len(sys.argv) > 3 else program
    problems = []
    if read != program and code_bytes(objdump, read) != code_bytes(objdump, program):
        problems.append(f"{read}: its code is not {program}'s")
    first, older = {}, {}
    count = 0
    for function, address, mnemonic in disassembly(objdump, read):
        count += 1
        if mnemonic in RUN_AS_OLDER:
            older[mnemonic] = older.get(mnemonic, 0) + 1
        elif mnemonic not in ALLOWED:
            first.setdefault(mnemonic, (address, function))
    for mnemonic, times in sorted(older.items()):
        print(f"{read}: {mnemonic} {times} times, accepted: {RUN_AS_OLDER[mnemonic]}")
    for mnemonic, (address, function) in sorted(first.items()):
        what = "bytes that do not decode" if mnemonic in UNDECODED else f"{mnemonic}, beyond SSE2,"
        problems.append(f"{read}: {what} at {address:#x} in {function}")
    if not count:
        problems.append(f"{read}: no code found in `{objdump} -d` output")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{read}: its {count} instructions are all in IA-32 up to SSE2")
    return 0


if __name__ == "__main__":
    sys.exit(main())
