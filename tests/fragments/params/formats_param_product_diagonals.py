FORMATS = {
    # diag(E P), E sparse
    351: "iiiiiiiiiiiiiiiiiiiiiiiOOOiiiiOOOOO",
    350: "iiiiiiiiiiiiiiiOOOO",
    # diag(P E), E dense and sparse
    345: "iiiiiiiiiiiiiiiiiOOOiiiiiOOOOO",
    344: "iiiiiiiiiiOO",
    343: "iiiiiiiiiiiiiiiiiiiOOOiiiiiiiOOOOO",
    342: "iiiiiiiiiiiiiOOOO",
    # key bucketing steps
    339: "iiiiOO",
    348: "iiO",
    341: "iiiiiOO",
    349: "iiiiiOO",
}
