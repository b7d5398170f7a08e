; ipxmsg: carries notices as IPX broadcasts (packet type 4) to socket 8430h of every node on the local network.

MODULE_PARAGRAPHS equ 171
%include "common.inc"

; IPX's functions, called far through its entry point with the number in BX.
IPX_OPEN_SOCKET      equ 0
IPX_CLOSE_SOCKET     equ 1
IPX_SEND_PACKET      equ 3
IPX_LISTEN           equ 4
IPX_GET_ADDRESS      equ 9
IPX_RELINQUISH       equ 0Ah
IPX_NOT_THERE        equ 0F0h       ; what every call answers before presence found IPX

; Event control block: the request record IPX keeps until the request completes.
ECB_ESR         equ 4               ; far pointer, 0 = none
ECB_IN_USE      equ 8               ; non-zero while IPX still owns the block
ECB_COMPLETION  equ 9               ; 0 = success
ECB_SOCKET      equ 10              ; network byte order
ECB_IMMEDIATE   equ 28              ; 6-byte node to hand the packet to
ECB_FRAGMENTS   equ 34              ; count, then (far address, size) pairs
ECB_SIZE        equ 48

; IPX header
H_LENGTH        equ 2               ; big-endian, header included
H_TYPE          equ 5
H_DEST_NETWORK  equ 6
H_DEST_NODE     equ 10
H_DEST_SOCKET   equ 16
HEADER_SIZE     equ 30
PACKET_TYPE     equ 4
MESSAGE_SOCKET  equ 3084h           ; 8430h as it lies in memory: the bytes 84h 30h

; Calls IPX with BX = function, ES:SI = its block; answers F0h in AL while IPX is unknown.
CallIpx:
        cmp word [IpxEntry + 2], 0
        je .absent
        call far [IpxEntry]
        ret
.absent:
        mov ax, IPX_NOT_THERE
        ret

; AH=3: the node address from DOS (CX, BX, AX), each word swapped into network order at ES:DI.
TransportAddress:
        mov ah, 0EEh
        int 21h
        xchg ch, cl
        mov [es:di], cx
        xchg bh, bl
        mov [es:di + 2], bx
        xchg ah, al
        mov [es:di + 4], ax
        ret

; AH=4: ask the multiplex interrupt for IPX; AL = FFh and ES:DI = its entry point.
TransportPresence:
        push es
        mov ax, 7A00h
        int 2Fh
        cmp al, 0FFh
        jne .absent
        mov [IpxEntry], di
        mov [IpxEntry + 2], es
        pop es
        mov ax, 1
        ret
.absent:
        mov word [IpxEntry], 0
        mov word [IpxEntry + 2], 0
        pop es
        mov ax, -1
        ret

; AH=5: the 10-byte internetwork address (network, node) into ES:DI.
TransportSpecial:
        mov si, di
        mov bx, IPX_GET_ADDRESS
        call CallIpx
        ret

; AH=8: close the socket in BX.
TransportShutDown:
        mov dx, bx
        mov bx, IPX_CLOSE_SOCKET
        call CallIpx
        ret

; AH=9: open the socket given at ES:DI with longevity BL, write back what IPX answered in DX, and listen on
; the socket. A socket that did not open is not listened on.
TransportStart:
        mov al, bl
        mov dx, [es:di]
        mov bx, IPX_OPEN_SOCKET
        call CallIpx
        xor ah, ah
        mov [es:di], dx
        test al, al
        jnz .out
        mov [Socket], dx
        mov byte [Repost], 1
.out:
        ret

; AH=0Ah: fill the receive block afresh and hand it to IPX.
TransportPost:
        mov di, ReceiveBlock
        mov ax, ReceiveDone
        mov bx, ReceiveHeader
        mov cx, cs
        mov dx, ReceiveNotice
        call FillBlock
        push cs
        pop es
        mov si, ReceiveBlock
        mov bx, IPX_LISTEN
        jmp CallIpx

; AH=0Bh: broadcast the caller's notice at ES:DI. The one send block may still be IPX's from the previous
; send; IPX only makes progress when given control, so relinquish to it until the block is free.
TransportSend:
        cmp word [IpxEntry + 2], 0
        je CallIpx.absent
.wait:
        cmp byte [SendBlock + ECB_IN_USE], 0
        je .free
        push es
        push di
        mov bx, IPX_RELINQUISH
        call CallIpx
        pop di
        pop es
        jmp .wait
.free:
        mov cx, es                      ; the notice is sent from the caller's memory
        mov dx, di
        push cs
        pop es
        mov di, SendHeader
        push cx
        mov cx, HEADER_SIZE
        xor al, al
        rep stosb
        mov di, SendHeader + H_DEST_NODE
        mov al, 0FFh
        mov cx, 6
        rep stosb
        pop cx
        mov byte [SendHeader + H_TYPE], PACKET_TYPE
        mov word [SendHeader + H_DEST_SOCKET], MESSAGE_SOCKET   ; where every workstation listens
        mov di, SendBlock
        xor ax, ax                      ; no event service routine: nobody waits for the send
        mov bx, SendHeader
        call FillBlock
        push cs
        pop es
        mov si, SendBlock
        mov bx, IPX_SEND_PACKET
        jmp CallIpx

; Lays out the event control block at DI (our segment): service routine AX (0 = none), the socket we
; opened (IPX takes a block only for an open socket), the broadcast node, and two fragments: the header at
; BX (ours) and the notice at CX:DX.
FillBlock:
        push ax
        push cx
        push es
        push cs
        pop es
        push di
        mov cx, ECB_SIZE
        xor al, al
        rep stosb
        pop di
        pop es
        pop cx
        pop ax
        mov [di + ECB_ESR], ax
        test ax, ax
        jz .noService
        mov [di + ECB_ESR + 2], cs
.noService:
        mov ax, [Socket]
        mov [di + ECB_SOCKET], ax
        mov word [di + ECB_IMMEDIATE], 0FFFFh
        mov word [di + ECB_IMMEDIATE + 2], 0FFFFh
        mov word [di + ECB_IMMEDIATE + 4], 0FFFFh
        mov word [di + ECB_FRAGMENTS], 2
        mov [di + ECB_FRAGMENTS + 2], bx
        mov [di + ECB_FRAGMENTS + 4], cs
        mov word [di + ECB_FRAGMENTS + 6], HEADER_SIZE
        mov [di + ECB_FRAGMENTS + 8], dx
        mov [di + ECB_FRAGMENTS + 10], cx
        mov word [di + ECB_FRAGMENTS + 12], NOTICE_SIZE
        ret

; Event service routine: IPX calls it far, interrupts off, when the listen completes (ES:SI = the block).
; Only a whole notice that arrived intact is filtered; the listen goes back to IPX in any case, before we
; return, so that no notice finds us without one.
ReceiveDone:
        SAVE_INTERRUPTED
        ENTER_SECOND_STACK
        cmp byte [ReceiveBlock + ECB_COMPLETION], 0
        jne .repost
        cmp word [ReceiveHeader + H_LENGTH], ((HEADER_SIZE + NOTICE_SIZE) >> 8) | (((HEADER_SIZE + NOTICE_SIZE) & 0FFh) << 8)
        jne .repost
        mov si, ReceiveNotice
        call FilterNotice
.repost:
        call TransportPost
        LEAVE_SECOND_STACK
        RESTORE_INTERRUPTED
        retf

Socket      dw MESSAGE_SOCKET           ; the socket IPX opened for us
IpxEntry    dd 0
        align 2
ReceiveBlock    times ECB_SIZE db 0
SendBlock       times ECB_SIZE db 0
ReceiveHeader   times HEADER_SIZE db 0
SendHeader      times HEADER_SIZE db 0
ReceiveNotice   times NOTICE_SIZE db 0

        COMMON_DATA
