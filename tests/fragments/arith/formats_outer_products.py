# 582 and 584 take an `inst` output buffer for the result's element
# indices, in the ASCII place of its name.
FORMATS = {
    586: "OOiOOOOpi",
    582: "OOOiOOOOOOOOO",
    585: "OOOO",
    583: "OOOiiL",
    584: "iOOiLOOO",
}
