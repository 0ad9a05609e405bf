"""The Task methods on the objective, variable types and quadratic terms."""
TASK = """
getcj_i_2 putcj_id_3 getcfix__1 putcfix_d_2 getc_O_2 getc_O_1 getclist_OO_3 getclist_OO_2 getcslice_iiO_4
getcslice_iiO_3 putclist_OO_3 putcslice_iiO_4 putobjsense_i_2 getobjsense__1 getvartype_i_2 putvartype_ii_3
getvartypelist_OO_3 getvartypelist_OO_2 putvartypelist_OO_3 getnumintvar__1 putmaxnumqnz_L_2 getmaxnumqnz64__1
getnumqobjnz64__1 getnumqconknz64_i_2 getqobjij_ii_3 putqobjij_iid_4 getqobj64_OOO_4 getqobj64_OOO_1
getqconk64_iOOO_5 getqconk64_iOOO_2 putqobj_OOO_4 putqconk_iOOO_5 putqcon_OOOO_5
""".split()
