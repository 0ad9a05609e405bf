"""The Task methods on optimization, analysis, the basis and repair."""
TASK = """
optimizetrm__1 toconic__1 analyzeproblem_i_2 analyzenames_ii_3 analyzesolution_ii_3 solutionsummary_i_2
onesolutionsummary_ii_3 optimizersummary_i_2 infeasibilityreport_ii_3 initbasissolve_O_2 initbasissolve_O_1
solvewithbasis_iiOO_5 basiscond__1 primalrepair_OOOO_5 getinfeasiblesubproblem_i_2
""".split()
