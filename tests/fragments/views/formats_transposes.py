FORMATS = {
    170: "OOOOO",
    207: "iOOO",
    209: "iiOOOO",
    208: "OiiOOOO",
    152: "iO",
    166: "iOOO",
    165: "iOOO",
}
