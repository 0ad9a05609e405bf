TASK = """
readdataformat_sii_4 readdataautoformat_s_2 readtask_s_2 writedata_s_2 writetask_s_2 readsummary_i_2
readopfstring_s_2 readlpstring_s_2 readjsonstring_s_2 readptfstring_s_2 linkfiletotaskstream_isi_4
""".split()
