FORMATS = {
    187: "OOOiOOi",
    186: "OOiOOOiOOOO",
    185: "OOOiiOO",
    184: "OOii",
    183: "OiOLL",
}
