FORMATS = {8: "OOOOOiiiOi", 7: "Oii", 89: "OiLLLLLOp", 88: "OOiLLLLLip", 87: "OOLLLLLid"}
