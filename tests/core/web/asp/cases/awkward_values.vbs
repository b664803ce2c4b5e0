' GET on an exam whose texts hold "%>", line breaks, quotes and NUL characters: the page still
' runs.
Sub CaseRequest()
    HostGet ""
End Sub

Sub CaseChecks()
    HostCheck "block end in a question", HostShows("<b>1.</b> Is 50%> 40%?</p>")
    HostCheck "line break in a response", HostShows("A. one  two</label>")
    HostCheck "quote in a response", HostShows("B. say ""so""</label>")
    HostCheck "title with a block end", HostShows("<h1>Rates %> 3</h1>")
    HostCheck "NUL in a question", HostShows("<b>2.</b> Pasted" & Chr(0) & "text?</p>")
    HostCheck "NUL in a response", HostShows("B. " & Chr(0) & "B" & Chr(0) & "</label>")
End Sub
