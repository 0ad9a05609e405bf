FORMATS = {
    245: "piO", 246: "iOO", 247: "iiOO", 248: "iiOOO",
    274: "OO", 275: "OOO", 256: "OiiOO",
}
