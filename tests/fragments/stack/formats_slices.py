FORMATS = {
    412: "iiOO",
    415: "iOO",
    414: "iOOi",
    413: "iOpOiiiiiiiiiOOO",
    416: "iiiiiOpiiOiiiiiiiiOOOiiiiOiiOOOO",
}
