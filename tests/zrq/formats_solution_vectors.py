"""The Task methods on one solution array at a time."""
TASK = """
getskc_iO_3 getskc_iO_2 getskx_iO_3 getskx_iO_2 getskn_iO_3 getskn_iO_2 getxc_iO_3 getxc_iO_2 getxx_iO_3
getxx_iO_2 gety_iO_3 gety_iO_2 getslc_iO_3 getslc_iO_2 getsuc_iO_3 getsuc_iO_2 getslx_iO_3 getslx_iO_2
getsux_iO_3 getsux_iO_2 getsnx_iO_3 getsnx_iO_2 getaccdoty_iLO_4 getaccdoty_iLO_3 getaccdotys_iO_3
getaccdotys_iO_2 evaluateacc_iLO_4 evaluateacc_iLO_3 evaluateaccs_iO_3 evaluateaccs_iO_2 getbarxj_iiO_4
getbarxj_iiO_3 getbarsj_iiO_4 getbarsj_iiO_3 putskc_iO_3 putskx_iO_3 putxc_iO_3 putxc_iO_2 putxx_iO_3 puty_iO_3
putslc_iO_3 putsuc_iO_3 putslx_iO_3 putsux_iO_3 putsnx_iO_3 putaccdoty_iLO_4 putaccdoty_iLO_3 putbarxj_iiO_4
putbarsj_iiO_4
""".split()
