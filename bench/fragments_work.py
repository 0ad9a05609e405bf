def rows():
    return []
def print_scaling(quick):
    pass
