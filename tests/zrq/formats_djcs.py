"""The Task methods on disjunctive constraints."""
TASK = """
putmaxnumdjc_L_2 appenddjcs_L_2 getnumdjc__1 getdjcnumdomain_L_2 getdjcnumdomaintot__1 getdjcnumafe_L_2
getdjcnumafetot__1 getdjcnumterm_L_2 getdjcnumtermtot__1 putdjc_LOOOO_6 putdjcslice_LLOOOOO_8
getdjcdomainidxlist_LO_3 getdjcdomainidxlist_LO_2 getdjcafeidxlist_LO_3 getdjcafeidxlist_LO_2 getdjcb_LO_3
getdjcb_LO_2 getdjctermsizelist_LO_3 getdjctermsizelist_LO_2 getdjcs_OOOOO_6 getdjcs_OOOOO_1
""".split()
